/*
 * Finds the widgets made for one field table by handle, name, section title or line name. A row
 * number is the shared index into the fields, controls and labels, so the three must keep the same
 * order. A failed lookup throws PageContractError, while a row without a label gives null.
 */
#include "common/controls/page_field.h"

#include <QGroupBox>
#include <QWidget>

PageFieldSet::PageFieldSet(const PageField *fields, QList<QWidget *> controls, QList<QWidget *> labels)
    : m_fields(fields), m_controls(std::move(controls)), m_labels(std::move(labels))
{
}

int PageFieldSet::RowOf(const char *name) const
{
    // The field array carries no length, so the number of controls bounds the search.
    for (int row = 0; m_fields && row < m_controls.size(); ++row) {
        if (PageFieldNames::Same(m_fields[row].name, name))
            return row;
    }
    return -1;
}

QWidget *PageFieldSet::Reach(int row, const char *name) const
{
    // The row alone would fit many tables: a handle for row 2 named "ssid" must fail where row 2
    // is "rts".
    if (row >= 0 && row < m_controls.size() && m_fields && PageFieldNames::Same(m_fields[row].name, name))
        return m_controls[row];
    throw PageContractError(std::string("the handle of field \"") + (name ? name : "")
                            + "\" belongs to another table than this field set's");
}

QWidget *PageFieldSet::LabelAt(int row, const char *name) const
{
    // Called only for its check of the handle.
    Reach(row, name);
    return m_labels.value(row);
}

QWidget *PageFieldSet::Named(const char *name) const
{
    const int row = RowOf(name);
    if (row < 0)
        throw PageContractError(std::string("the field set has no field \"") + (name ? name : "") + "\"");
    return m_controls[row];
}

QWidget *PageFieldSet::Label(const char *name) const
{
    // Throws for an unknown name, so RowOf below finds a row.
    Named(name);
    return m_labels.value(RowOf(name));
}

QGroupBox *PageFieldSet::Section(const char *title) const
{
    for (const auto &[sectionTitle, box] : m_sections) {
        if (PageFieldNames::Same(sectionTitle, title))
            return box;
    }
    throw PageContractError(std::string("the field set has no section \"") + (title ? title : "") + "\"");
}

QWidget *PageFieldSet::Line(const char *objectName) const
{
    for (const auto &[lineName, line] : m_lines) {
        if (PageFieldNames::Same(lineName, objectName))
            return line;
    }
    throw PageContractError(std::string("the field set has no line \"") + (objectName ? objectName : "") + "\"");
}
