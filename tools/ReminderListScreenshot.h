// The screenshot of the reminder list page, kept apart from the other screenshots of ui-screenshots.
#pragma once

#include <QString>

// Fills a scratch store with a few Chinese reminders in groups, shows the list page and saves
// "reminder-list-page.png" in the folder; false when it could not.
bool SaveReminderListPageScreenshot(const QString& folder);
