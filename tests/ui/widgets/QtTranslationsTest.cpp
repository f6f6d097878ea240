// Tests of Qt's own texts in Chinese: the standard buttons of a button box and of the program's questions.
#include "ui/widgets/QtTranslations.h"

#include "ui/DialogScript.h"
#include "ui/services/MessageBoxService.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Installs Qt's Chinese catalogue for the length of an inner block and reads the button texts
// there, from a button box and from the question ConfirmWarning asks. When the block ends, the
// translator is destroyed and a new button box must speak English again.
TEST(QtTranslations, StandardButtonsSpeakChineseWhileTheCatalogueIsInstalled)
{
    QString yes;
    QString no;
    {
        const std::unique_ptr<QTranslator> translator = InstallQtTranslations();
        ASSERT_NE(translator, nullptr) << "Qt's Chinese catalogue (qt6-translations-l10n) is missing";
        const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

        test::DialogScript script;
        // Set up before the question opens, because ConfirmWarning returns only once it is
        // answered. The texts are copied out for checking after the box is gone.
        script.Then<QMessageBox>([&](QMessageBox& box) {
            yes = box.button(QMessageBox::Yes)->text();
            no = box.button(QMessageBox::No)->text();
            box.button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(ConfirmWarning(nullptr, QStringLiteral("删除这条提醒吗？")));
    }
    EXPECT_EQ(yes, QStringLiteral("是(&Y)"));
    EXPECT_EQ(no, QStringLiteral("否(&N)"));
    const QDialogButtonBox afterwards(QDialogButtonBox::Cancel);
    // The ampersand is dropped because a platform style may add a mnemonic to the text.
    EXPECT_EQ(afterwards.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancel"))
        << "the catalogue goes with its translator";
}

} // namespace
} // namespace almanest
