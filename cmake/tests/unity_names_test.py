#!/usr/bin/env python3
"""Tests of cmake/unity_names.py: which names it takes for file-local, and
that it fails, naming the files, on a target whose files share one."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parent / "unity_names.py"
sys.path.insert(0, str(SCRIPT.parent))

import unity_names  # noqa: E402

# (case, first file, second file, the name both define or None)
CASES = [
    ("anonymous helper", "namespace { bool Has(const QString &t) { return !t.isEmpty(); } }",
     "namespace {\nbool Has(const QString &text, const char *part)\n{\n    return text.contains(part);\n}\n}", "Has"),
    ("static function", "static int Clamp(int v) { return v; }",
     "namespace { int Clamp(int v, int low) { return v < low ? low : v; } }", "Clamp"),
    ("constant array", "const PageField kFields[] = {\n    {\"a\", 1},\n    {},\n};",
     "namespace {\nconst PageField kFields[] = {{\"b\", 2}};\n}", "kFields"),
    ("constexpr second declarator", "constexpr int kPortMin = 0, kPortMax = 65535;",
     "constexpr int kPortMax = 9;", "kPortMax"),
    ("const pointer to text", "const char *const kRadioLetter[] = {\"a\", \"g\"};",
     "namespace { const char *const kRadioLetter[] = {\"b\"}; }", "kRadioLetter"),
    ("variable initialised in parentheses", "namespace { const QRegularExpression kDigits(QStringLiteral(\"\\\\d+\")); }",
     "static QString kDigits;", "kDigits"),
    ("type in an anonymous namespace", "namespace {\nstruct Tables\n{\n    int a;\n};\n}",
     "namespace {\nclass Tables : public QObject\n{\n};\n}", "Tables"),
    ("type at namespace scope", "namespace Trv { struct Row { int a; }; }",
     "namespace Trv {\nnamespace {\nenum class Row { A };\n}\n}", "Trv::Row"),
    ("enumerator of an unscoped enum", "namespace { enum Setting { Internal, Between, kSettings }; }",
     "const PageField kSettings[] = {{}};", "kSettings"),
    ("aliases of different types", "namespace { using Entry = QHash<QString, QString>; }",
     "namespace { using Entry = QMap<QString, int>; }", "Entry"),
    ("typedefs of different types", "typedef QList<int> Rows;", "namespace { typedef QStringList Rows; }", "Rows"),
    ("template helper", "namespace { template <typename T>\nT Pick(T a, T b) { return a < b ? a : b; } }",
     "namespace { int Pick(int a) { return a; } }", "Pick"),
    ("helper in a named namespace within the anonymous one",
     "namespace { namespace detail { int Depth() { return 1; } } }",
     "namespace { namespace detail { int Depth() { return 2; } } }", "detail::Depth"),
    ("global static", "Q_GLOBAL_STATIC(QMutex, gLock)", "namespace { QMutex gLock; }", "gLock"),
    ("function returning a reference after a constructor with member initialisers",
     "Foo::Foo(int a) : m_a{a}, m_b(a) {}\nnamespace { const Tables &Mib() { static Tables t; return t; } }",
     "namespace { QString Mib() { return {}; } }", "Mib"),
    # Names that cannot meet in a batch, or may meet without harm.
    ("same name in different named namespaces", "namespace A { namespace { int Helper() { return 1; } } }",
     "namespace B { namespace { int Helper() { return 2; } } }", None),
    ("members and their definitions",
     "struct Page { static int Count(); int m_kFields; };\nint Page::Count() { return 1; }",
     "void CPage::Count() { const int kFields = 3; static int Has = 1; (void)Has; }", None),
    ("locals of function bodies", "void CA::Run() { int kLimit = 1; auto Has = [] { return true; }; }",
     "void CB::Run() { static const int kLimit = 2; }", None),
    ("functions with external linkage", "QString Describe(const Foo &foo) { return foo.Name(); }",
     "QString Describe(const Bar &bar) { return bar.Name(); }", None),
    ("aliases of one and the same thing", "namespace { namespace Page = TrvLists::Page; using Entry = QHash<QString, QString>; }",
     "namespace Page = TrvLists::Page;\nnamespace { using Entry = QHash<QString, QString>; }", None),
    ("typedefs of one type", "typedef void (*Handler)(int);", "typedef void (*Handler)(int);", None),
    ("test macros and declarations", "class Foo;\nTEST(Suite, Has) { EXPECT_TRUE(true); }\nQ_DECLARE_METATYPE(Foo)",
     "class Foo;\nTEST_F(Fixture, Has) {}\nINSTANTIATE_TEST_SUITE_P(All, Fixture, ::testing::Values(1));", None),
    ("names in comments, texts and directives", "// bool Has(int);\nconst char *kText = \"namespace { int Has; }\";",
     "/* namespace { int Has; } */\n#define Has(x) x\n#undef Has", None),
]


class FileLocalNameTest(unittest.TestCase):
    def test_cases(self):
        for case, first, second, shared in CASES:
            with self.subTest(case):
                found = unity_names.clashes_in({"first.cpp": first, "second.cpp": second})
                self.assertEqual(found, {shared: ["first.cpp", "second.cpp"]} if shared else {})

    def test_fails_naming_the_files_of_a_target_that_share_a_name(self):
        with tempfile.TemporaryDirectory() as folder:
            build = pathlib.Path(folder)
            pages = build / "src"
            pages.mkdir()
            (pages / "band_page.cpp").write_text(CASES[0][1])
            (pages / "multi_ssid_page.cpp").write_text(CASES[0][2])
            (pages / "admin_page.cpp").write_text("namespace { const int kVlan = 1; }")
            # One target's files fall into two batches: they still clash.
            unity = build / "plugins" / "CMakeFiles" / "pages.dir" / "Unity"
            unity.mkdir(parents=True)
            (unity / "unity_0_cxx.cxx").write_text(f'/* generated */\n#include "{pages / "band_page.cpp"}"\n'
                                                   f'#include "{pages / "admin_page.cpp"}"\n')
            (unity / "unity_1_cxx.cxx").write_text(f'#include "{pages / "multi_ssid_page.cpp"}"\n')
            run = subprocess.run([sys.executable, str(SCRIPT), str(build)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn("pages: 'Has'", run.stdout)
            self.assertIn(str(pages / "band_page.cpp"), run.stdout)
            self.assertIn(str(pages / "multi_ssid_page.cpp"), run.stdout)
            self.assertNotIn("kVlan", run.stdout)

            # The same files in two targets never share a batch.
            os.remove(unity / "unity_1_cxx.cxx")
            other = build / "plugins" / "CMakeFiles" / "other.dir" / "Unity"
            other.mkdir(parents=True)
            (other / "unity_0_cxx.cxx").write_text(f'#include "{pages / "multi_ssid_page.cpp"}"\n')
            run = subprocess.run([sys.executable, str(SCRIPT), str(build)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            self.assertIn("2 unity targets, 3 files, 0 clashing names", run.stdout)


if __name__ == "__main__":
    unittest.main()
