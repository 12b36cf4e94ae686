/*
 * Pins the results of the value expression engine and of the text helpers that go with it, mostly
 * through tables of input text and expected result that a loop feeds to one function. Comparisons,
 * boolean expressions and arithmetic come first, then the operand NOW, very long inputs and the
 * small text functions. The tables print the input text of a failing row, since the rows carry no
 * names. The tests share no state, and the NOW test is the one that depends on the clock.
 */
#include "common/text_cutting_p.h"
#include "common/value_expression.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct BoolCase
{
    const char *text;
    bool expected;
};

TEST(ValueExpression, ComparisonsAreByText)
{
    // The last four rows hold no operator: "TRUE" and "true " count as true, while "yes" and the
    // empty text count as false.
    const BoolCase cases[] = {
        {"3>=12", true},             // by text "3" sorts after "12"
        {"12<3", true},
        {"10>9", false},
        {"a<>b", true},
        {"a<>a", false},
        {"b>=b", true},
        {"a<=b", true},
        {"b>a", true},
        {" a = a ", true},           // sides are trimmed
        {"\"a\"=a", true},           // one pair of quotes is removed
        {"\"\"a\"\"=\"a\"", false},  // only one pair
        {"=a", false},               // an operator at the first character does not count
        {"TRUE", true},
        {"true ", true},
        {"yes", false},
        {"", false},
    };
    for (const BoolCase &c : cases)
        EXPECT_EQ(CompareTypedValues(c.text), c.expected) << c.text;
}

TEST(ValueExpression, BooleanOperatorsAndParentheses)
{
    // & and | split the text before the comparisons are made. "!a=b" is true because ! negates the
    // whole comparison a=b; taken as data, "!a" against "b" would be false.
    const BoolCase cases[] = {
        {"a<>b&b=b", true},
        {"!(a=a)", false},
        {"(a=a)|(b=c)", true},
        {"(a=b)|(b=c)", false},
        {"a=a&a=b", false},
        {"a=b|a=a&b=b", true},
        {"!a=b", true},
        {"!!a=a", true},
        {"((a=a))", true},
        {"(a=a) | (b=c)", true},     // blanks around the parts do no harm
        {"\"x|y\"=\"x|y\"", true},   // quoted operators are data
        {"\"(\"=\"(\"", true},
        {"\"a&b\"=\"a\"", false},
        {"(a=a", false},             // unbalanced: compared as "(a" = "a"
        {"a=a)", false},
        {")(", false},
        {"", false},
        {"!", true},               // the negation of an empty comparison
        {"|", false},
        {"&&&", false},
        {"\"", false},
    };
    for (const BoolCase &c : cases)
        EXPECT_EQ(EvaluateBoolean(c.text), c.expected) << c.text;
}

struct NumberCase
{
    const char *text;
    double expected;
};

TEST(ValueExpression, ArithmeticKeepsItsSplittingRules)
{
    // "1+2)" gives 3 because its right part "2)" is read up to the parenthesis, whereas "(1"
    // begins with a character that starts no number and so counts as 0.
    const NumberCase cases[] = {
        {"(1+2)*3", 9},
        {"2*3+1", 7},
        {"8/2/2", 8},          // 8 / (2 / 2)
        {"9-4-1", 6},          // 9 - (4 - 1)
        {"-5", -5},            // empty left part reads as 0
        {"8/2*2", 16},         // the left part of "*" is one operand: atof("8/2")
        {"12*8", 96},
        {"1.5+2.25", 3.75},
        {"0x10+1", 17},
        {" 7abc", 7},
        {"abc", 0},
        {"", 0},
        {"(((4)))", 4},
        {"(1+2", 2},           // unbalanced: "(1" reads as 0
        {"1+2)", 3},
        {")(", 0},
        {"+", 0},
        {"2*(3-1)", 4},
    };
    for (const NumberCase &c : cases)
        EXPECT_DOUBLE_EQ(EvaluateArithmetic(c.text), c.expected) << c.text;
    // A division by zero gives an infinity and no exception.
    EXPECT_TRUE(std::isinf(EvaluateArithmetic("1/0")));
}

TEST(ValueExpression, NowReadsAsTheCurrentOleDate)
{
    // The clock is read before and after the evaluation, so the value in between can be checked
    // without knowing the date.
    const double before = CurrentOleDate();
    // As the left part of "*" the lower-case word is accepted too, unlike the whole operand in
    // "1*now" below.
    const double now = EvaluateArithmetic("now*1");
    const double after = CurrentOleDate();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GT(now, 40000);  // after 2009
    EXPECT_EQ(EvaluateArithmetic("1*now"), 0);  // a whole operand is NOW only in capitals
    EXPECT_GE(EvaluateArithmetic("1*NOW"), before);
    EXPECT_GE(EvaluateArithmetic("NOW"), before);
    EXPECT_EQ(EvaluateArithmetic("now"), 0);

    // Comparisons use today's day number, compared as text.
    const QString today = QString::number(qint64(std::floor(CurrentOleDate())));
    EXPECT_TRUE(CompareTypedValues("NOW>40000"));
    EXPECT_TRUE(CompareTypedValues("now=" + today));
    EXPECT_FALSE(CompareTypedValues("NOW>9"));  // "4..." sorts before "9"
}

TEST(ValueExpression, LongTextsDoNotExhaustTheStack)
{
    // An evaluator that called itself once for each operator would nest 200000 calls deep on these
    // texts. The sum is 1 plus 200000 ones, hence 200001.
    QString sum = "1";
    QString chain = "a=a";
    QString nots;
    QString parens;
    for (int i = 0; i < 200000; ++i) {
        sum += "+1";
        chain += "&a=a";
        nots += "!";
    }
    // The parentheses enclose nothing, so the results are those of the empty text: 0 and false.
    for (int i = 0; i < 2000; ++i)
        parens = "(" + parens + ")";
    EXPECT_DOUBLE_EQ(EvaluateArithmetic(sum), 200001);
    EXPECT_TRUE(EvaluateBoolean(chain));
    // The number of "!" is even, so the negations cancel out and a=a decides.
    EXPECT_TRUE(EvaluateBoolean(nots + "a=a"));
    EXPECT_EQ(EvaluateArithmetic(parens), 0);
    EXPECT_FALSE(EvaluateBoolean(parens));
}

TEST(ValueExpression, AtofReadsLikeTheCLibrary)
{
    // Reading stops at the first character that cannot continue the number, so "1,5" gives 1. A
    // text that does not start with a number gives 0, as "--1" and "e5" do.
    const NumberCase cases[] = {
        {"  -2.5e2x", -250}, {"+.5", 0.5}, {"1,5", 1}, {"--1", 0}, {"0x1F", 31}, {"e5", 0},
    };
    for (const NumberCase &c : cases)
        EXPECT_DOUBLE_EQ(AtofText(c.text), c.expected) << c.text;
}

TEST(ValueExpression, TextTests)
{
    EXPECT_TRUE(IsNumberText("12.5"));
    EXPECT_TRUE(IsNumberText("125"));
    EXPECT_FALSE(IsNumberText("1.2.5"));
    EXPECT_FALSE(IsNumberText("-1"));
    EXPECT_TRUE(IsHexText("09afAF"));
    EXPECT_FALSE(IsHexText("0g"));
    EXPECT_TRUE(IsMacText("0011223344aB"));
    EXPECT_FALSE(IsMacText("00112233445"));
    EXPECT_FALSE(IsMacText("00:11:22:33:44:55"));

    const char *const table[] = {"alpha", "Beta", "", "gamma"};
    EXPECT_EQ(FindInTable(table, "beta", true), 1);
    EXPECT_EQ(FindInTable(table, "beta", false), -1);
    EXPECT_EQ(FindInTable(table, "gamma", false), -1);  // past the end entry
    EXPECT_EQ(FindInTable(nullptr, "alpha", false), -1);
}

TEST(ValueExpression, TextCutting)
{
    // Both position functions return 0 when nothing is found. SpanOf gives the position of the
    // last character of the run, not its length: the blanks at 1 to 3 of "a   b" give 3.
    EXPECT_EQ(FindOneOf("ab,c;d", 1, ",;"), 2);
    EXPECT_EQ(FindOneOf("ab,c;d", 3, ",;"), 4);
    EXPECT_EQ(FindOneOf("abc", 1, ",;"), 0);
    EXPECT_EQ(FindOneOf("abc", 10, "c"), 0);
    EXPECT_EQ(SpanOf("a   b", 1, " "), 3);
    EXPECT_EQ(SpanOf("a   b", 0, " "), 0);
    EXPECT_EQ(SpanOf("a  ", 1, " "), 2);
    EXPECT_EQ(SpanOf("a", 5, " "), 0);

    EXPECT_EQ(TextBefore("key=value=x", "=", "none"), "key");
    EXPECT_EQ(TextBefore("key", "=", "none"), "none");
    EXPECT_EQ(TextAfter("key=value=x", "=", "none"), "value=x");
    EXPECT_EQ(TextAfter("key", "=", "none"), "none");
    EXPECT_EQ(TextBetween("f(a)(b)", "(", ")", "none"), "a");
    // A missing closing text means the rest of the text is taken; the fallback is for a missing
    // opening text.
    EXPECT_EQ(TextBetween("f(abc", "(", ")", "none"), "abc");
    EXPECT_EQ(TextBetween("fabc", "(", ")", "none"), "none");
    EXPECT_EQ(StripPrefix("ifIndex.3", "ifIndex."), "3");
    // A text that is just the prefix gives the same empty result as one without the prefix.
    EXPECT_EQ(StripPrefix("ifIndex.", "ifIndex."), "");
    EXPECT_EQ(StripPrefix("other", "ifIndex."), "");
}

} // namespace
