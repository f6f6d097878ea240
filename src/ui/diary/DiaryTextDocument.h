// The document of the diary editor. It loads only what the program approves: pictures from the folders it
// trusts. Every other resource a page, an imported file, a pasted text or a style sheet names (pictures
// elsewhere on the disk or on the network, linked style sheets) is answered with nothing, so that Qt does not
// fetch it on its own.
#pragma once

#include <QStringList>
#include <QTextDocument>

namespace almanest {

class DiaryTextDocument : public QTextDocument {
    Q_OBJECT

public:
    explicit DiaryTextDocument(QObject* parent = nullptr);

    // The folders whose pictures the page may show (the diary's picture folder, the program's picture
    // folders).
    void SetTrustedFolders(const QStringList& folders) { trustedFolders_ = folders; }
    // Whether the address names an existing file inside a trusted folder (links resolved).
    bool IsTrustedPicture(const QUrl& url) const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QStringList trustedFolders_;
};

} // namespace almanest
