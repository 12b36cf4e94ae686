#pragma once

#include "app/widgets/graph_geometry.h"

#include <QWidget>

// One access point of an RSSI graph: its colour and a value per location
// (0 until set), and the location position last selected.
class RssiRecord
{
public:
    RssiRecord(const QString &name, const QColor &colour) : m_name(name), m_colour(colour) {}

    void SetPosition(int position) { m_position = position; }
    int GetPosition() const { return m_position; }
    // The value at the current position.
    void SetValue(int value);
    int GetValue() const { return ValueAt(m_position); }
    int ValueAt(int position) const { return m_values.value(position, 0); }
    void SetColor(const QColor &colour) { m_colour = colour; }
    QColor GetColor() const { return m_colour; }
    void SetName(const QString &name) { m_name = name; }
    QString GetName() const { return m_name; }

private:
    QString m_name;
    QColor m_colour;
    int m_position = 0;
    QList<int> m_values;
};

struct RssiGraphState
{
    std::vector<std::unique_ptr<RssiRecord>> records;
    QStringList locations;
};

GraphScene BuildRssiGraphScene(const RssiGraphState &state, QSize size, const MetricsSource &metrics);

// A grouped bar chart of signal strengths: one group per location, one bar
// per access point in its colour, on a fixed scale 0 to 100 captioned
// "RSSI", with a legend.
class CRssiGraph : public QWidget
{
    Q_OBJECT
public:
    explicit CRssiGraph(QWidget *parent = nullptr);
    ~CRssiGraph() override;

    // Appends a location (a repeated text is appended again).
    void AddLocation(const QString &location);
    int GetLocationCount() const;
    void AddRecord(const QString &name, const QColor &colour);
    // Sets the value of the first record of that name at the first location
    // of that text; false when either is missing.
    bool SetRecordValue(const QString &location, const QString &name, int value);
    void RemoveAll();

    const RssiGraphState &State() const { return m_state; }
    GraphScene Scene() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RssiGraphState m_state;
};
