#pragma once
// What the label tests share: a label printer's port (a pseudo-terminal
// whose slave is the port; everything the labels wrote, in order, is read
// from the master) and template layouts made for a test.

#include "../devices/Pty.h"
#include "PlantDb.h"

#include <QByteArray>

namespace talvo::test {

class PortaTeste {
public:
    const QString& porta() const { return pty_.slave(); }
    // What reached the port since the last call.
    QByteArray recebido()
    {
        QByteArray tudo;
        for (QByteArray parte = pty_.read(); !parte.isEmpty(); parte = pty_.read())
            tudo += parte;
        return tudo;
    }

private:
    Pty pty_;
};

// A new active template layout, last used long ago.
inline void CriaModelo(const PgConnection& db, int id, const std::optional<std::string>& sql,
                       const std::optional<std::string>& t203, const std::optional<std::string>& t300 = std::nullopt,
                       const std::optional<std::string>& t600 = std::nullopt)
{
    db.exec("INSERT INTO talvo_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta,"
            " layout_etiqueta_300dpi, layout_etiqueta_600dpi, data_ultima_utilizacao)"
            " VALUES ($1::numeric, 'Modelo', 1, 1, $2, $3, $4, $5, TIMESTAMP '2020-01-01 00:00:00')",
            {std::to_string(id), sql, t203, t300, t600});
}

} // namespace talvo::test
