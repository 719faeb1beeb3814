// The options dialogs of the file dialogs, answered by a scripted responder: how the open, merge
// and save dialogs show a record, their enabling rules, the checks of OK and what OK stores,
// reset, and the project dialog with its INI defaults.
#include "host/profile/profile.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "io/conversion.h"
#include "io/options_dialog.h"
#include "support/box_recorder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include <unistd.h>

namespace {

using host::WindowId;

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = EFileInitialize("KESTRIX");
        ASSERT_NE(handle, nullptr);
        std::memset(&options, 0, sizeof options);
        _PREVIEWINFO state{};
        ASSERT_TRUE(EFileGetOptionSettings(handle, nullptr, &options, &state));
        host::setDialogResponder([this](WindowId d) {
            shown.push_back(host::dialogTemplate(d));
            if (act)
                act(d);
            if (!host::isDialogEnded(d))
                host::endDialog(d, 0);
        });
    }
    void TearDown() override {
        host::setDialogResponder({});
        EXPECT_TRUE(EFileTerminate(handle));
    }
    INT2 run(EFILE_OPTIONS_DIALOG kind, FILETYPES type, const char* path = "data.txt") {
        return EFileDoOptionsDialog(handle, nullptr, path, &options, kind, type);
    }
    static void click(WindowId d, UINT4 id) { host::clickButton(d, id); }
    static void setText(WindowId d, UINT4 id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    static std::string text(WindowId d, UINT4 id) { return host::windowTitle(host::childById(d, id)); }
    static bool enabled(WindowId d, UINT4 id) { return host::isWindowEnabled(host::childById(d, id)); }

    void* handle = nullptr;
    _EFILEOPTIONS options;
    std::vector<std::string> shown;
    std::function<void(WindowId)> act;
};

TEST_F(OptionsDialogTest, TemplatesByKindAndNoFileChosen) {
    EXPECT_EQ(run(EFILE_OPEN_OPTIONS, FILE_TEXT), 0);
    EXPECT_EQ(run(EFILE_MERGE_OPTIONS, FILE_TEXT), 0);
    EXPECT_EQ(run(EFILE_SAVE_OPTIONS, FILE_TEXT), 0);
    EXPECT_EQ(run(EFILE_PROJECT_OPTIONS, FILE_TEXT), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"EFILEOPENOPTIONS", "EFILEMERGEOPTIONS", "EFILESAVEOPTIONS"}));
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(run(EFILE_OPEN_OPTIONS, FILE_TEXT, "/home/u/*.*"), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Options depend on the type of file you select. Please select a file first.");
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(EFileDoOptionsDialog(nullptr, nullptr, "a.txt", &options, EFILE_OPEN_OPTIONS, FILE_TEXT), 1);
}

TEST_F(OptionsDialogTest, RecordShownAndStoredBackUnchangedByOk) {
    options.bVarNames = true;
    options.i4NamesUseRow = 1;
    options.i4NamesRowGiven = 3;
    options.i4NamesRow = 2;
    options.i4FirstDataRowGiven = 5;
    options.i4FirstDataUseRow = 1;
    options.i4FirstDataRow = 4;
    options.i4DataRows = 7;
    options.bIgnoreBlankRows = true;
    options.enFieldDefinition = FIELD_SINGLE_CHARACTER;
    options.i2Separator = '|';
    options.i2Delimiter = '\'';
    options.i2Decimal = ',';
    options.i4NumMissFromKind = 2;
    std::strcpy(options.uNumMissFrom.szText, "NA");
    options.i4NumMissToKind = 1;
    options.dNumMissTo = -9;
    std::strcpy(options.szTextMissFrom, "n/a");
    const _EFILEOPTIONS before = options;
    act = [](WindowId d) {
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_NAMES_ROW));
        EXPECT_EQ(text(d, IDC_OPT_NAMES_ROW_EDIT), "3");
        EXPECT_TRUE(enabled(d, IDC_OPT_NAMES_ROW_EDIT));
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_FIRST_ROW));
        EXPECT_EQ(text(d, IDC_OPT_DATA_ROWS), "7");
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_SEP_CUSTOM));
        EXPECT_EQ(text(d, IDC_OPT_SEP_CUSTOM_EDIT), "|");
        EXPECT_TRUE(enabled(d, IDC_OPT_SEP_CUSTOM_EDIT));
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_DELIM_SINGLE));
        EXPECT_FALSE(enabled(d, IDC_OPT_DELIM_CUSTOM_EDIT));
        // Decimal comma: the comma separator cannot be chosen, the period one can.
        EXPECT_FALSE(enabled(d, IDC_OPT_SEP_COMMA));
        EXPECT_TRUE(enabled(d, IDC_OPT_SEP_PERIOD));
        EXPECT_EQ(text(d, IDC_OPT_NUMBER_FROM), "NA");
        EXPECT_EQ(text(d, IDC_OPT_NUMBER_TO), "-9.000000");
        EXPECT_EQ(text(d, IDC_OPT_TEXT_FROM), "n/a");
        click(d, IDC_OPT_OK);
    };
    EXPECT_EQ(run(EFILE_OPEN_OPTIONS, FILE_TEXT), 0);
    EXPECT_EQ(std::memcmp(&before, &options, offsetof(_EFILEOPTIONS, uNumMissFrom)), 0);
    EXPECT_EQ(options.i4NumMissFromKind, 2);
    EXPECT_STREQ(options.uNumMissFrom.szText, "NA");
    EXPECT_EQ(options.i4NumMissToKind, 1);
    EXPECT_EQ(options.dNumMissTo, -9);
    EXPECT_STREQ(options.szTextMissFrom, "n/a");
}

TEST_F(OptionsDialogTest, NonTextFilesShowDefaultsInDisabledFieldGroups) {
    options.i2Separator = ',';
    options.i2Delimiter = '\'';
    options.enFieldDefinition = FIELD_FREE_FORMAT;
    act = [](WindowId d) {
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_SINGLE_CHAR));
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_SEP_TAB));
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_DELIM_DOUBLE));
        for (UINT4 id : {IDC_OPT_FREE_FORMAT, IDC_OPT_SINGLE_CHAR, IDC_OPT_SEP_TAB, IDC_OPT_SEP_COMMA,
                         IDC_OPT_SEP_PERIOD, IDC_OPT_SEP_CUSTOM, IDC_OPT_SEP_CUSTOM_EDIT,
                         IDC_OPT_DELIM_DOUBLE, IDC_OPT_DELIM_CUSTOM})
            EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(enabled(d, IDC_OPT_NAMES_AUTO));
    };
    run(EFILE_OPEN_OPTIONS, FILE_DBASE);
}

TEST_F(OptionsDialogTest, FieldDefinitionAndDecimalRules) {
    act = [](WindowId d) {
        click(d, IDC_OPT_FREE_FORMAT);
        for (UINT4 id : {IDC_OPT_SEP_TAB, IDC_OPT_SEP_NONE, IDC_OPT_SEP_CUSTOM, IDC_OPT_SEP_CUSTOM_EDIT})
            EXPECT_FALSE(enabled(d, id));
        click(d, IDC_OPT_SINGLE_CHAR);
        EXPECT_TRUE(enabled(d, IDC_OPT_SEP_COMMA));
        EXPECT_FALSE(enabled(d, IDC_OPT_SEP_PERIOD));
        EXPECT_FALSE(enabled(d, IDC_OPT_SEP_CUSTOM_EDIT));
        click(d, IDC_OPT_SEP_CUSTOM);
        EXPECT_TRUE(enabled(d, IDC_OPT_SEP_CUSTOM_EDIT));
        // A comma separator moves to period when the decimal becomes a comma, and back.
        click(d, IDC_OPT_SEP_COMMA);
        click(d, IDC_OPT_DECIMAL_COMMA);
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_SEP_PERIOD));
        EXPECT_FALSE(enabled(d, IDC_OPT_SEP_COMMA));
        click(d, IDC_OPT_DECIMAL_PERIOD);
        EXPECT_TRUE(host::isChecked(d, IDC_OPT_SEP_COMMA));
        EXPECT_TRUE(enabled(d, IDC_OPT_SEP_COMMA));
        EXPECT_FALSE(enabled(d, IDC_OPT_SEP_PERIOD));
        click(d, IDC_OPT_NAMES_ROW);
        EXPECT_TRUE(enabled(d, IDC_OPT_NAMES_ROW_EDIT));
        click(d, IDC_OPT_NAMES_NONE);
        EXPECT_FALSE(enabled(d, IDC_OPT_NAMES_ROW_EDIT));
    };
    run(EFILE_OPEN_OPTIONS, FILE_TEXT);
}

TEST_F(OptionsDialogTest, OkRefusesInvalidEntriesInOrder) {
    const struct {
        std::function<void(WindowId)> enter;
        EFILE_OPTIONS_DIALOG kind;
        UINT4 focus;
        std::string message;
    } cases[] = {
        {[](WindowId d) { click(d, IDC_OPT_NAMES_ROW); }, EFILE_OPEN_OPTIONS, IDC_OPT_NAMES_ROW_EDIT,
         "Please enter an Integer between 1 and 2147483647."},
        {[](WindowId d) { click(d, IDC_OPT_NAMES_ROW), setText(d, IDC_OPT_NAMES_ROW_EDIT, "0"); },
         EFILE_OPEN_OPTIONS, IDC_OPT_NAMES_ROW_EDIT, "Please enter an Integer between 1 and 2147483647."},
        {[](WindowId d) { click(d, IDC_OPT_FIRST_ROW), setText(d, IDC_OPT_FIRST_ROW_EDIT, "-2"); },
         EFILE_MERGE_OPTIONS, IDC_OPT_FIRST_ROW_EDIT, "Please enter an Integer between 1 and 2147483647."},
        {[](WindowId d) { click(d, IDC_OPT_FIRST_ROW), setText(d, IDC_OPT_FIRST_ROW_EDIT, "3000000000"); },
         EFILE_OPEN_OPTIONS, IDC_OPT_FIRST_ROW_EDIT, "Please enter an Integer between 1 and 2147483647."},
        {[](WindowId d) { setText(d, IDC_OPT_DATA_ROWS, "1x"); }, EFILE_OPEN_OPTIONS, IDC_OPT_DATA_ROWS,
         "Please enter an Integer between 1 and 2147483647."},
        {[](WindowId d) { click(d, IDC_OPT_SEP_CUSTOM); }, EFILE_SAVE_OPTIONS, IDC_OPT_SEP_CUSTOM_EDIT,
         "Please enter a Separator."},
        {[](WindowId d) { click(d, IDC_OPT_DELIM_CUSTOM); }, EFILE_OPEN_OPTIONS, IDC_OPT_DELIM_CUSTOM_EDIT,
         "Please enter a Delimiter."},
        {[](WindowId d) { setText(d, IDC_OPT_NUMBER_FROM, "NA"); }, EFILE_SAVE_OPTIONS, IDC_OPT_NUMBER_FROM,
         "Please enter a Number or *."},
        {[](WindowId d) { setText(d, IDC_OPT_NUMBER_TO, "none"); }, EFILE_MERGE_OPTIONS, IDC_OPT_NUMBER_TO,
         "Please enter a Number or *."},
    };
    for (const auto& c : cases) {
        ksxtest::BoxRecorder boxes;
        const _EFILEOPTIONS before = options;
        act = [&c](WindowId d) {
            c.enter(d);
            click(d, IDC_OPT_OK);
            EXPECT_FALSE(host::isDialogEnded(d));
            EXPECT_EQ(host::focusWindow(), host::childById(d, c.focus));
            click(d, IDC_OPT_CANCEL);
        };
        run(c.kind, FILE_TEXT);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.message;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
        EXPECT_EQ(std::memcmp(&before, &options, sizeof options), 0) << c.message;
    }
}

TEST_F(OptionsDialogTest, OkStoresTheChoices) {
    act = [](WindowId d) {
        click(d, IDC_OPT_NAMES_ROW);
        setText(d, IDC_OPT_NAMES_ROW_EDIT, "2");
        click(d, IDC_OPT_FIRST_ROW);
        setText(d, IDC_OPT_FIRST_ROW_EDIT, "4");
        setText(d, IDC_OPT_DATA_ROWS, "");
        click(d, IDC_OPT_SEP_CUSTOM);
        setText(d, IDC_OPT_SEP_CUSTOM_EDIT, "\x01");
        click(d, IDC_OPT_DELIM_NONE);
        setText(d, IDC_OPT_NUMBER_FROM, "NA");
        setText(d, IDC_OPT_NUMBER_TO, "*");
        setText(d, IDC_OPT_TEXT_TO, std::string(100, 'm'));
        click(d, IDC_OPT_OK);
    };
    run(EFILE_MERGE_OPTIONS, FILE_TEXT);
    EXPECT_TRUE(options.bVarNames);
    EXPECT_EQ(options.i4NamesUseRow, 1);
    EXPECT_EQ(options.i4NamesRowGiven, 2);
    EXPECT_EQ(options.i4NamesRow, 1);
    EXPECT_EQ(options.i4FirstDataUseRow, 1);
    EXPECT_EQ(options.i4FirstDataRow, 3);
    EXPECT_EQ(options.i4DataRows, 0);
    // A control character as the custom separator stores tab.
    EXPECT_EQ(options.i2Separator, 9);
    EXPECT_EQ(options.i2Delimiter, kNoSeparator);
    EXPECT_EQ(options.i4NumMissFromKind, 2);
    EXPECT_STREQ(options.uNumMissFrom.szText, "NA");
    EXPECT_EQ(options.i4NumMissToKind, 0);
    EXPECT_EQ(std::strlen(options.szTextMissTo), 80u);
}

TEST_F(OptionsDialogTest, ResetDefaultsByKeyAndMenu) {
    options.i2Separator = ';';
    options.i2Decimal = ',';
    for (EFILE_OPTIONS_DIALOG kind : {EFILE_OPEN_OPTIONS, EFILE_SAVE_OPTIONS}) {
        act = [kind](WindowId d) {
            EXPECT_TRUE(host::isChecked(d, IDC_OPT_SEP_SEMICOLON));
            if (kind == EFILE_OPEN_OPTIONS)
                host::sendMessage(d, host::WM_KEYDOWN, host::VK_F3, 0);
            else
                host::sendMessage(d, host::WM_SYSCOMMAND, kOptionsResetCommand, 0);
            EXPECT_TRUE(host::isChecked(d, IDC_OPT_SEP_TAB));
            EXPECT_TRUE(host::isChecked(d, IDC_OPT_DECIMAL_PERIOD));
            EXPECT_TRUE(
                host::isChecked(d, kind == EFILE_SAVE_OPTIONS ? IDC_OPT_DELIM_NONE : IDC_OPT_DELIM_DOUBLE));
            EXPECT_EQ(text(d, IDC_OPT_NUMBER_FROM), kind == EFILE_SAVE_OPTIONS ? "*" : "");
            EXPECT_EQ(text(d, IDC_OPT_NUMBER_TO), kind == EFILE_SAVE_OPTIONS ? "" : "*");
            EXPECT_EQ(host::focusWindow(), host::childById(d, IDC_OPT_NAMES_AUTO));
        };
        run(kind, FILE_TEXT);
    }
    EXPECT_EQ(options.i2Separator, ';'); // cancelled: unchanged
}

class ProjectOptionsTest : public OptionsDialogTest {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("ksx-project-options-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        OptionsDialogTest::SetUp();
    }
    void TearDown() override {
        OptionsDialogTest::TearDown();
        if (saved)
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir);
    }
    INT2 runProject(ProjectSaveChoices& choices) {
        return EFileDoOptionsDialog(handle, nullptr, "p.kpj", reinterpret_cast<_EFILEOPTIONS*>(&choices),
                                    EFILE_SAVE_OPTIONS, FILE_KPJ);
    }
    static std::string ini(const char* key) {
        return host::readProfileString("Project", key, "?", "KSX13.INI", 8);
    }
    std::filesystem::path dir;
    std::optional<std::string> saved;
};

TEST_F(ProjectOptionsTest, ChoicesAndDefaults) {
    ProjectSaveChoices choices{1, 0, 1, 1, 0};
    act = [](WindowId d) {
        EXPECT_TRUE(host::isChecked(d, IDC_PROJ_SESSION));
        EXPECT_FALSE(host::isChecked(d, IDC_PROJ_GRAPHS));
        EXPECT_FALSE(host::isChecked(d, IDC_PROJ_AS_DEFAULTS));
        // F3 is not this dialog's key: nothing changes.
        host::sendMessage(d, host::WM_KEYDOWN, host::VK_F3, 0);
        EXPECT_FALSE(host::isChecked(d, IDC_PROJ_GRAPHS));
        click(d, IDC_PROJ_SESSION);
        click(d, IDC_PROJ_AS_DEFAULTS);
        click(d, host::IDOK);
    };
    EXPECT_EQ(runProject(choices), 1);
    EXPECT_EQ(choices.session, 0);
    EXPECT_EQ(choices.graphs, 0);
    EXPECT_EQ(choices.dialogs, 1);
    EXPECT_EQ(choices.undo, 0);
    for (const auto& [key, value] : {std::pair{"SaveSession", "0"},
                                     {"SaveGraphs", "0"},
                                     {"SaveDialogs", "1"},
                                     {"SaveProjMan", "1"},
                                     {"SaveUndo", "0"}})
        EXPECT_EQ(ini(key), value) << key;

    // The menu's reset reads the defaults back; Cancel keeps the choices.
    host::writeProfileString("Project", "SaveGraphs", "7", "KSX13.INI");
    ProjectSaveChoices other{0, 0, 0, 0, 1};
    act = [](WindowId d) {
        host::sendMessage(d, host::WM_SYSCOMMAND, kOptionsResetCommand, 0);
        EXPECT_FALSE(host::isChecked(d, IDC_PROJ_SESSION));
        EXPECT_TRUE(host::isChecked(d, IDC_PROJ_GRAPHS));
        EXPECT_TRUE(host::isChecked(d, IDC_PROJ_DIALOGS));
        click(d, host::IDCANCEL);
    };
    EXPECT_EQ(runProject(other), 0);
    EXPECT_EQ(other.graphs, 0);
}

} // namespace
