// Tests of the hover-reporting picture.
#include "ui/widgets/HoverImage.h"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Sends one synthetic enter event and one leave event straight to a TlkImage and checks that each
// raises its own signal exactly once, so neither a shown window nor a real pointer is needed.
TEST(TlkImage, ReportsTheMouseEnteringAndLeaving)
{
    TlkImage image;
    int entered = 0;
    int left = 0;
    QObject::connect(&image, &TlkImage::mouseEntered, [&] { ++entered; });
    QObject::connect(&image, &TlkImage::mouseLeft, [&] { ++left; });
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&image, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&image, &leave);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

} // namespace
} // namespace almanest
