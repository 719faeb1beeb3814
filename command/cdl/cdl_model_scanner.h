// The model-term scanner: reads the model part of a model command, optional response columns
// and "=", then terms written with crossing (*), nesting (parentheses after a term), bar
// expansion (A | B | C), group expansion ((A B C)N), column ranges (C1-C5), term subtraction
// (- before a crossed term) and, with mixture syntax, difference (A*B(-), A*B(-)2) and inverse
// (%A) terms. The text is read item by item at the character level; the checks follow the
// command's model settings, and every error is a numbered message queued in the collector.
#pragma once
#include "base/printf_format.h"
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_model.h"
#include "command/cdl/cdl_scanner.h"

#include <memory>
#include <string>
#include <vector>

class CDLModelScanner : public CDLScanner {
public:
    // `text` is the model text; with `withResponses` it reads "responses = terms".
    CDLModelScanner(std::string text, bool withResponses);
    // The scanner of a command or subcommand line, which takes its text from the reader's line.
    CDLModelScanner(const CmString& commandName, const CmString& lineName, INT4 kind, bool withResponses);
    ~CDLModelScanner() override;
    CDLModelScanner(const CDLModelScanner&) = delete;
    CDLModelScanner& operator=(const CDLModelScanner&) = delete;

    // Scans the whole text; true when it did not fail. `ended` is set when the text ends with "."
    // or simply ends, `semicolon` when it ends with ";" (subcommands follow).
    bool mScan(bool& ended, bool& semicolon, const CDLModelChecks& checks);
    // Scans the rest of the reader's line with the settings given by mSetChecks; the responses
    // also become the scanner's arguments.
    bool mScan(bool subcommandLine, bool& endOfCommand, bool& moreSubcommands) override;
    void mSetChecks(const CDLModelChecks& checks) { checks_ = checks; }

    const std::vector<CmVariable*>& mGetResponses() const { return responses_; }
    const std::vector<std::unique_ptr<CmModelTerm>>& mGetTerms() const { return terms_; }
    // Deletes every scanned term and forgets the common row count.
    void mClearTerms();

private:
    struct Item;
    struct State {
        bool inParen = false, crossing = false, bar = false, group = false, subtraction = false,
             difference = false;
        INT4 barTerms = 0, groupTerms = 0, exponent = 0;
    };

    // While the text ends with a continuation mark ("&" or "++"), reads the next line and joins
    // it to the text.
    void mReadContinuationLines();
    Item nextItem(size_t& pos) const;
    Item scanItem(size_t& pos) const;
    Item namedItem(Item item, const std::string& name) const;
    bool handle(const Item& item);
    bool handleResponses(int cls, const Item& item);
    bool handleTerms(int cls, const Item& item);
    bool handleNesting(int cls, const Item& item);
    bool endOfStatement();

    bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {});
    bool syntaxError();
    void note(UINT4 id);
    CmVariable* column(INT4 number);
    bool columnChecks(CmVariable* col);
    bool isResponse(const CmVariable* col) const;

    bool addResponse(CmVariable* col);
    bool addTermColumn(CmModelTerm& term, CmVariable* col, bool fromInverse);
    bool mAddTerm(CmVariable* col, bool fromInverse = false);
    bool addNesting(CmVariable* col);
    bool closeNesting();
    bool mFinishTerm(std::unique_ptr<CmModelTerm> term, bool generated);
    bool subtract();
    bool endTerm();
    bool closeTerm();
    bool openGroup();
    bool barCheck();
    // The columns of a range after `from` up to `to`, counting up or down; inside a local macro
    // those of the macro's range between the noted names.
    bool rangeColumns(INT4 from, INT4 to, std::vector<INT4>& numbers) const;
    bool responseRange(INT4 from, INT4 to);
    bool crossedRange(INT4 to);
    bool nestingRange(INT4 from, INT4 to);
    // Merges the terms into one; null without a message when they cannot be merged, null with
    // `failed` set when a column check refused it.
    std::unique_ptr<CmModelTerm> merge(const std::vector<const CmModelTerm*>& list, bool& failed);
    bool finishGenerated(const std::vector<const CmModelTerm*>& list);
    bool barExpansion();
    bool groupExpansion(INT4 n);
    bool differenceColumn();
    bool squaredDifference();
    bool inverseTerm(CmVariable* col);
    bool finalChecks();
    std::vector<const CmModelTerm*> lastTerms(INT4 count) const;

    std::string text_;
    bool withResponses_;
    CDLModelChecks checks_;
    INT4 commonRows_ = 0;
    bool lookAhead_ = false;
    std::vector<CmVariable*> responses_;
    std::vector<std::unique_ptr<CmModelTerm>> terms_;
    std::unique_ptr<CmModelTerm> current_;
    State state_;
    int mode_ = 0;
    int prevClass_ = 0;
    INT4 lastColumn_ = 0; // number of the column item read last
    size_t pos_ = 0;
};
