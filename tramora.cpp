// The module frame: load and unload, the tab-token utilities and the
// retrieval of a machine's definition. This file's external interface is
// tramora.h and, inside the library, modulo.h.
#include "tramora.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docs/docautomata.h"
#include "docs/docturing.h"
#include "modulo.h"
#include "plataforma/texto.h"
#include "procesadores/procesador.h"

// ---------------------------------------------------------------------------
// Load and unload. There is no class-library module registry to join on this
// platform; the entry and exit only leave their trace lines.

namespace {

__attribute__((constructor)) void AlCargarModulo() {
  TrazaTexto("Tramora.DLL Initializing!\n");
}

__attribute__((destructor)) void AlDescargarModulo() {
  TrazaTexto("Tramora.DLL Terminating!\n");
}

CString TokenEn(const std::vector<CString>& tokens, long long indice) {
  if (indice < 0 || indice >= static_cast<long long>(tokens.size()))
    return CString();
  return tokens[static_cast<size_t>(indice)];
}

}  // namespace

const char* VersionTramora() { return TRAMORA_VERSION; }

CString GetToken(int indice, CString texto) {
  return TokenEn(TokensTab(texto), indice);
}

int CantidadToken(CString texto) {
  int n = 1;
  for (char c : texto.Std())
    if (c == '\t') ++n;
  return n;
}

CString SetToken(CString texto, int indice, CString valor) {
  std::vector<CString> tokens = TokensTab(texto);
  int n = CantidadToken(texto);
  std::string r;
  for (long long i = 0; i < indice; ++i) {
    r += TokenEn(tokens, i).Std();
    r += '\t';
  }
  r += valor.Std();
  for (long long j = static_cast<long long>(indice) + 1; j < n; ++j) {
    r += '\t';
    r += TokenEn(tokens, j).Std();
  }
  return CString(std::move(r));
}

CString GetTokens(CString texto, int primero, int cantidad) {
  std::vector<CString> tokens = TokensTab(texto);
  std::string r;
  for (long long i = 0; i < cantidad; ++i) {
    r += TokenEn(tokens, primero + i).Std();
    if (i + 1 < cantidad) r += '\t';
  }
  return CString(std::move(r));
}

int RecuperarEstadosSubmodulos(CString texto, CString& primero,
                               CString& segundo, CString& tercero) {
  return SepararTresCampos(texto, primero, segundo, tercero);
}

int SomeFunction(int) { return 0; }

// ---------------------------------------------------------------------------
// Machine files

namespace {

// The machine-type code of a file's first line.
int TipoDeLinea(const CString& linea) {
  CString valor = ValorDeLinea(linea);
  if (valor == "Maquina de Turing") return 3;
  if (valor == "Pila") return 2;
  if (valor == "Finito") return 1;
  return -1;
}

// The document for a machine-type code; null for a code of no document.
CDocAutomata* CrearDocumento(int tipo) {
  switch (tipo) {
    case 1:
      return new CDocFinito();
    case 2:
      return new CDocPila();
    case 3:
      return new CDocTuring();
    default:
      return nullptr;
  }
}

// Loads the file (from its start) into the document of the type code and
// moves its definition into destino or, given escritor, hands it there
// entry by entry.
void Recuperar(int tipo, CFile* archivo, CStringList* destino,
               const CProcesador::CEscritor* escritor = nullptr) {
  std::unique_ptr<CDocAutomata> documento(CrearDocumento(tipo));
  if (!documento) return;
  CArchive ar(archivo, CArchive::load, 4096);
  CLectorLineas lector(&ar);
  documento->Cargar(lector);
  if (escritor) {
    std::unique_ptr<CProcesador> procesador(documento->CrearProcesador());
    procesador->SetEscritor(escritor);
    procesador->ConstruirDefinicion();
  } else {
    documento->GenerarDefinicion();
    CStringList& definicion = documento->GetProcesador()->GetDefinicion();
    destino->RemoveAll();
    // Each entry's text is moved, not copied.
    while (!definicion.IsEmpty()) {
      destino->AddHead(CString());
      destino->GetHead() = definicion.RemoveTail();
    }
  }
  ar.Close();
}

}  // namespace

int TipoDeMaquina(CString nombreArchivo) {
  CFile archivo(nombreArchivo, CFile::modeRead);
  CArchive ar(&archivo, CArchive::load, 4096);
  CString linea;
  ar.ReadString(linea);
  ar.Close();
  return TipoDeLinea(linea);
}

void RecuperaDefinicion(CString nombreArchivo, CStringList* destino) {
  if (!destino) return;
  const int tipo = TipoDeMaquina(nombreArchivo);
  if (tipo < 0) return;
  CFile archivo(nombreArchivo, CFile::modeRead);
  Recuperar(tipo, &archivo, destino);
  archivo.Close();
}

bool RecuperaDefinicionPorEntradas(
    CString nombreArchivo,
    const std::function<void(std::string_view)>& escribir) {
  const int tipo = TipoDeMaquina(nombreArchivo);
  if (tipo < 0) return false;
  CFile archivo(nombreArchivo, CFile::modeRead);
  Recuperar(tipo, &archivo, nullptr, &escribir);
  archivo.Close();
  return true;
}

void RecuperaDefinicionDeTexto(const CString& texto, const CString& nombre,
                               CStringList* destino) {
  if (!destino) return;
  const int fin = texto.Find('\n');
  CString primera = fin < 0 ? texto : texto.Left(fin);
  if (!primera.IsEmpty() && primera[primera.GetLength() - 1] == '\r')
    primera = primera.Left(primera.GetLength() - 1);
  CArchivoEnMemoria archivo(texto.Std(), nombre);
  Recuperar(TipoDeLinea(primera), &archivo, destino);
}
