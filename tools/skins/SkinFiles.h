// Writing a skin's files: pictures in the format the skin names and INI files in GB18030 (the encoding the
// program reads its settings files in), their folders made as needed.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Writes the picture in `format` ("BMP", "PNG"); reports a failure on stderr.
bool SavePicture(const QImage& picture, const QString& path, const char* format);

// Writes the lines, each ended by CR LF, as GB18030; reports a failure on stderr.
bool SaveIniFile(const QString& path, const QStringList& lines);

// A picture of `width` x `height` pixels, fully transparent.
QImage TransparentPicture(int width, int height);
