// Builds the template databases the tests on the department server copy
// (support/pg_test.h) on the test run's cluster: the fixture pg_templates
// runs it once per run, after the cluster started and the ready folders were
// built (the demo department is copied from the ready demo folder).
//
//   pg_templates

#include "support/pg_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    try {
        pgtest::buildTemplates();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "The template databases were not built: %s\n", e.what());
        return 1;
    }
    std::printf("Template databases %s and %s built in %lld ms.\n",
                qPrintable(pgtest::templateName(pgtest::Template::Schema)),
                qPrintable(pgtest::templateName(pgtest::Template::Demo)), timer.elapsed());
    return 0;
}
