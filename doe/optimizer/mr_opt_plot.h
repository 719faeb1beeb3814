// CmMROptPlot: the interactive optimization plot of a response-optimizer run. One plot column per
// factor and one row per response; each panel shows the predicted response as that one factor
// moves with the others at the current setting. Moving a factor's line or typing its value
// changes the current setting; the predictions, the individual desirabilities and the composite
// desirability are then recomputed through the optimizer, and a setting whose composite beats
// every value seen so far becomes the new Optimal entry of the saved-settings list.
//
// The plot owns its optimizer. The graph window reaches the current plot (`g_pCurOptiPlot`)
// through the exported callbacks registered by `mRegisterOptiPlotExports`.
#pragma once
#include "base/types.h"
#include "doe/optimizer/opti_settings_list.h"

#include <memory>
#include <string>
#include <vector>

class CmMROptimizer;

class CmMROptPlot {
public:
    explicit CmMROptPlot(CmMROptimizer* optimizer);
    virtual ~CmMROptPlot();
    CmMROptPlot(const CmMROptPlot&) = delete;
    CmMROptPlot& operator=(const CmMROptPlot&) = delete;

    virtual void mCreateSettingsList();
    // A factor's line moved to plot position p (bFromPlot: the user dragged it; else replayed).
    virtual void mMoveFactor(INT4 index, double position, bool fromPlot, bool newSetting);
    // A typed value (coded when the optimizer shows coded units).
    virtual void mSetFactorValue(INT4 index, double value, bool redraw);
    virtual bool mIsFactorContinuous(INT4 index, double* low, double* high) const;
    virtual void mShowSetting(const std::vector<double>& setting);
    virtual bool mIsMixture() const { return false; }
    virtual void mUpdatePositions();
    virtual void mLoadFactorNames();
    virtual void mApplyPositions();
    virtual void mRedrawAll(bool report);

    // The state of a new plot (bNew) or of one read back, then the window (when the program
    // draws graphs); clears the drawing flag.
    void mDraw(bool isNew, bool sessionTitle);
    // The state only, without a window (the first part of mDraw).
    void mSetUp(bool isNew);
    void mRecompute(bool keepSetting);
    void mRedraw();
    void mShowNewOptimumDialog(bool found);

    // Toolbar commands.
    void mSaveCurrent();
    void mDeleteCurrent();
    void mGoInitial();
    void mGoOptimal();
    void mGoNext();
    void mGoPrevious();
    virtual void mViewSettings();
    // One toolbar or menu command by its code (1 save .. 10 options); false for an unknown code.
    bool mCommand(INT4 code);
    bool mIsDeleteActive() const;

    // The text of the saved-settings list (its lines separated by CR LF).
    std::string mGetListText();

    const char* mGetFactorLabel(INT4 index) const;
    // The kind of plot column i (0 numeric, 1 text).
    virtual INT4 mGetFactorLevel(INT4 i) const;
    void mSetPosition(INT4 index, double position);

    // ---- state ----
    CmMROptimizer* mGetOptimizer() const { return m_pOptimizer; }
    CmOptiSettingsList* mGetSettingsList() const { return m_pSettingsList.get(); }
    INT4 mGetFactorCount() const { return m_i4Factors; }
    INT4 mGetResponseCount() const { return m_i4Responses; }
    INT4 mGetColumnCount() const { return m_i4Columns; }
    INT4 mGetRowCount() const { return m_i4Responses + m_i4CovariateRows; }
    double mGetCurrentD() const { return m_dCurrentD; }
    double mGetBestD() const { return m_dBestD; }
    const std::vector<double>& mGetSetting() const { return m_vdX; }
    const std::vector<double>& mGetPredicted() const { return m_vdPredicted; }
    const std::vector<double>& mGetDesirability() const { return m_vdDesirability; }
    const std::vector<double>& mGetPositions() const { return m_vdPosition; }
    bool mIsSavedSetting() const { return m_bSavedSetting; }
    bool mIsMoved() const { return m_bMoved; }
    bool mIsNewPlot() const { return m_bNewPlot; }
    bool mGetSavePreviousOptimum() const { return m_bSavePreviousOptimum; }
    bool mGetPromptNewOptimum() const { return m_bPromptNewOptimum; }
    void mSetOptions(bool savePrevious, bool prompt) {
        m_bSavePreviousOptimum = savePrevious;
        m_bPromptNewOptimum = prompt;
    }
    const std::vector<std::string>& mGetFactorLabels() const { return m_vsFactorLabels; }
    const std::vector<std::string>& mGetResponseNames() const { return m_vsResponseNames; }
    const std::vector<std::string>& mGetGoalLabels() const { return m_vsResponseLabels; }
    INT4 mGetSessionLine() const { return m_i4SessionLine; }
    void mSetSessionLine(INT4 line) { m_i4SessionLine = line; }
    // Whether mDraw opens a graph window (tests of the plot's arithmetic turn it off).
    static void mSetWindowsWanted(bool on) { s_bWindows = on; }

    // The saved form of the plot with its optimizer (empty for an optimizer kind it does not
    // keep), and a new plot made from it (null for bytes that do not read; not drawn yet).
    std::string mWriteState() const;
    static CmMROptPlot* mReadState(const std::string& bytes);
    // A plot saved in the older form (a response-surface optimizer with its local solutions and
    // the factors' ranges as two vectors): read back with Initial and Optimal at the global
    // solution, the second entry current. Null for bytes that do not read.
    static CmMROptPlot* mReadOldState(const std::string& bytes);
    // The graph window the plot is drawn in (-1 while none); a plot read back takes over the
    // picture of the window opened from its graph and draws itself there.
    INT4 mGetWindow() const { return m_i4Window; }
    void mAttachWindow(INT4 number);

    // The state a saved plot restores before mDraw(false, ...): names, line positions, the
    // list's entries and current index, the two options.
    struct Restored {
        std::vector<std::string> factorNames, responseNames;
        std::vector<double> positions;
        // The current setting when it was saved (empty: the positions alone give it).
        std::vector<double> setting;
        std::vector<std::vector<double>> entries;
        INT4 currentIndex = 1;
        double bestD = 0;
        bool savePrevious = true, prompt = true;
    };
    void mRestore(const Restored& state);

    // The label texts the picture shows.
    std::string mDLabelValue() const;
    std::string mDLabelName() const;
    std::string mPredictionText(INT4 response) const;
    std::string mDesirabilityText(INT4 response) const;
    // Low, high and current texts of factor j (the current one bracketed when it may be typed).
    virtual void mFactorTexts(INT4 j, std::string& low, std::string& high, std::string& current) const;
    // The name shown above factor j's column (a mixture component's with its lock box).
    virtual std::string mFactorHeading(INT4 j) const { return mGetFactorLabel(j); }
    // Locks or unlocks a mixture component (only a mixture plot has locks).
    virtual void mLockComponent(INT4 column);
    // The curve of response i along factor j: xs and ys, with the y range of the response row.
    void mCurve(INT4 i, INT4 j, std::vector<double>& xs, std::vector<double>& ys) const;
    // The values of column j a curve is drawn through (its range, or a text factor's two levels).
    virtual void mCurvePoints(INT4 j, std::vector<double>& xs) const;
    // The text of column j's value v in the saved-settings list.
    virtual std::string mListCellText(INT4 j, double v) const;
    // The list's heading of a column: the label right-aligned in 10 characters (a mixture plot
    // centres it and pads all but the last one).
    virtual std::string mListHeading(const std::string& label, bool last) const;
    void mResponseRange(INT4 i, double& ymin, double& ymax) const;
    // The covariates a factorial plot lists in its rows below the responses (15 to a row), in
    // the optimizer's order: each one's name, " = " and the value it is held at.
    std::vector<std::string> mCovariateTexts() const;
    INT4 mGetCovariateRows() const { return m_i4CovariateRows; }
    // Draws the picture again in its window as the plot stands (at a new size of the window, or
    // with a factor line following the pointer).
    void mRedrawPicture() { mRedrawWindow(); }

protected:
    void mRenderWindow(bool sessionTitle);
    void mRedrawWindow();
    // Low and range of factor i on the position scale.
    void mScale(INT4 i, double& low, double& range) const;
    double mFraction(INT4 i, double position) const;

    CmMROptimizer* m_pOptimizer = nullptr;
    INT4 m_i4Factors = 0;
    INT4 m_i4Responses = 0;
    INT4 m_i4Columns = 0;
    INT4 m_i4Covariates = 0;
    INT4 m_i4CovariateRows = 0;
    double m_dCurrentD = 0;
    double m_dBestD = 0;
    std::vector<double> m_vdX;
    std::vector<double> m_vdPredicted;
    std::vector<double> m_vdDesirability;
    std::vector<std::string> m_vsFactorLabels;
    std::vector<double> m_vdPosition;
    bool m_bNewPlot = true;
    std::vector<std::string> m_vsResponseLabels;
    std::vector<std::string> m_vsResponseNames;
    bool m_bSavedSetting = false;
    bool m_bMoved = false;
    std::unique_ptr<CmOptiSettingsList> m_pSettingsList;
    bool m_bSavePreviousOptimum = true;
    bool m_bDrawing = true;
    bool m_bPromptNewOptimum = true;
    INT4 m_i4SessionLine = -1;
    // The number of the graph window, or -1 while the plot has none.
    INT4 m_i4Window = -1;
    // The picture's segment in that window (its key).
    INT4 m_i4Segment = 0;
    Restored m_Restored;
    bool m_bHasRestored = false;
    static inline bool s_bWindows = true;
};

extern CmMROptPlot* g_pCurOptiPlot;

// Number texts of the plot: v in at most W characters with at most D decimals; the number of
// decimals a value needs plus one (a whole number gets 1); whether v is whole to 0.00005.
std::string mFormatOptiValue(double v, INT4 width, INT4 decimals);
INT4 mDecimalsNeeded(double v, INT4 n);
bool mIsWholeNumber(double v);
// The goal label of a response: "Targ: " and the target, "Minimum" or "Maximum".
std::string mOptiGoalLabel(INT4 goal, double target);

// The optimization plot's exported callbacks (the graph window finds them by name).
void mRegisterOptiPlotExports();
// The mouse in the graph window of a plot (fractions of the window from its top left; kind 0
// button down, 1 move, 2 button up): dragging a factor's line moves the factor. True when the
// picture changed.
bool mOptiPlotMouse(INT4 window, double fx, double fy, INT4 kind);
// The plot's stream beside its graph in projects (the graph layer's hooks).
void mRegisterOptiPlotStreams();
// The plots made and kept (each owned until destroyed); destroys the current plot (with its
// optimizer).
void mKeepOptiPlot(CmMROptPlot* plot);
std::size_t mOptiPlotCount();
// The kept plot drawn in graph window `number`, or null.
CmMROptPlot* mFindOptiPlot(INT4 number);
// Graph window `number` is shown at a new size: its plot, if it holds one, is drawn again for it
// (the texts fit the columns of a narrower window).
void mOptiPlotWindowResized(INT4 number);
void mOptiPlotDestroy();
// A hook the window front end sets: the new-optimum dialog. It gets the two options and the
// heading; it returns false when the dialog was cancelled (the options then stay).
using OptiNewOptimumDialog = bool (*)(bool found, bool& savePrevious, bool& prompt);
void mSetOptiNewOptimumDialog(OptiNewOptimumDialog dialog);
// The hook that shows the saved-settings list text (title, text); by default the text goes to
// the session window.
using OptiShowText = void (*)(const std::string& title, const std::string& text);
void mSetOptiShowListText(OptiShowText show);
