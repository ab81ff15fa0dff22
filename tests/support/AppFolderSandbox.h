#pragma once

#include "AppFolder.h"
#include "Globais.h"

#include <QTemporaryDir>

// A temporary app folder for one test, with an employee logged in; both are restored when it goes.
struct AppFolderSandbox {
    explicit AppFolderSandbox(int funcionario = 0)
    {
        AppFolder::redirect(dir.path());
        Globais::CodigoFuncionarioLogado = funcionario;
    }
    ~AppFolderSandbox()
    {
        AppFolder::redirect({});
        Globais::CodigoFuncionarioLogado = 0;
    }
    AppFolderSandbox(const AppFolderSandbox&) = delete;
    AppFolderSandbox& operator=(const AppFolderSandbox&) = delete;

    QString filePath(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};
