// Reading a saved finite automaton back into a visual automaton. This
// file's external interface is visualaf/lectura.h.
#include "visualaf/lectura.h"

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plataforma/archivo.h"
#include "plataforma/texto.h"
#include "visualaf/visualaf.h"

namespace {

// Coordinates beyond this are refused: drawing adds radii and offsets to
// them in int, and no layout reaches that far.
const int kLimiteCoordenada = 100000000;

// "(x, y)" after the line's label; false when it is not a point, or one too
// far out to draw.
bool LeerPunto(const CString& linea, CPoint* p) {
  CString v = ValorDeLinea(linea);
  if (v.GetLength() < 2 || v[0] != '(') return false;
  int usados;
  int x = EnteroDeTexto(v.Mid(1), &usados);
  if (usados < 0) return false;
  CString resto = v.Mid(1 + usados).TrimLeft();
  if (resto.IsEmpty() || resto[0] != ',') return false;
  int y = EnteroDeTexto(resto.Mid(1), &usados);
  if (usados < 0 || resto.Mid(1 + usados).Trim() != ")") return false;
  if (x < -kLimiteCoordenada || x > kLimiteCoordenada ||
      y < -kLimiteCoordenada || y > kLimiteCoordenada)
    return false;
  *p = CPoint(x, y);
  return true;
}

const char kPosicion[] = "Posici\xF3n";

// The reading of every entry point, from a list or a file; *visuales (when
// given) receives the numbers, from 0, of the visual lines of the
// transition records. Without construir the lines are read alike but no
// automaton is built (null is returned): finding the visual lines of a file
// of millions of transitions costs no automaton.
CVisualAF* Leer(CLectorLineas& r, int* dispuesto,
                std::vector<long long>* visuales, bool construir = true) {
  if (r.LeerValor() != "Finito") return nullptr;
  int estados = r.LeerNumero();
  int transiciones = r.LeerNumero();
  r.Ignorar();  // translator flag: translations are dropped
  int simbolos = r.LeerNumero();
  r.Ignorar();  // size of the translation alphabet
  bool completo = true;

  CVisualAF* a = construir ? new CVisualAF() : nullptr;
  std::map<int, CString> nombres;  // state id in the file -> name
  std::set<CString> usados;
  std::map<int, int> libre;  // state id -> the next "q<id>_n" to try
  r.Ignorar();               // states heading
  for (int k = 0; k < estados && r.QuedanLineas(); ++k) {
    int id = r.LeerNumero();
    CString nombre = r.LeerValor();
    int inicial = r.LeerBandera() ? 1 : 0;
    int final = r.LeerBandera() ? 1 : 0;
    r.Ignorar();  // visual heading
    CPoint posicion;
    bool conPosicion = LeerPunto(r.LeerCruda(), &posicion);
    completo = completo && conPosicion;
    if (!a) continue;
    // Free names for one id are tried in order, each at most once over the
    // whole file: many states of one id cost no more than as many names.
    for (int& n = libre[id]; nombre.IsEmpty() || usados.count(nombre); ++n) {
      nombre.Format("q%d", id);
      if (n) nombre.AppendFormat("_%d", n);
    }
    usados.insert(nombre);
    nombres.emplace(id, nombre);
    a->AddEstado(nombre, inicial, final);
    if (conPosicion) {
      CVisualEstado* e = a->GetEstado(nombre);
      e->posicion = posicion;
      e->ubicado = 1;
    }
  }

  r.Ignorar();  // transitions heading
  for (int k = 0; k < transiciones && r.QuedanLineas(); ++k) {
    r.Ignorar();  // transition number
    const int idOrigen = r.LeerNumero();
    const int idDestino = r.LeerNumero();
    CStringList etiquetas;
    for (int c = r.LeerNumero(); c > 0 && r.QuedanLineas(); --c) {
      CString e = r.LeerValor();
      if (!e.IsEmpty() && e != "\x80") etiquetas.AddTail(e);
    }
    for (int m = r.LeerNumero(); m > 0 && r.QuedanLineas(); --m) r.Ignorar();
    // The visual lines that Grabar writes after the translation count.
    bool visual = EtiquetaDeLinea(r.Mirar()) == kPosicion;
    CPoint descriptor, conOrigen, conDestino, bOrigen, bDestino;
    int directa = 1;
    if (visual) {
      auto Linea = [&]() {
        if (visuales && r.QuedanLineas()) visuales->push_back(r.LineasLeidas());
        return r.LeerCruda();
      };
      visual = LeerPunto(Linea(), &descriptor);
      Linea();  // visual heading
      visual = LeerPunto(Linea(), &conOrigen) && visual;
      visual = LeerPunto(Linea(), &conDestino) && visual;
      directa = ValorDeLinea(Linea()) == "Si";
      if (!directa) {
        visual = LeerPunto(Linea(), &bOrigen) && visual;
        visual = LeerPunto(Linea(), &bDestino) && visual;
      }
    }
    completo = completo && visual;
    if (!a) continue;
    auto origen = nombres.find(idOrigen);
    auto destino = nombres.find(idDestino);
    if (origen == nombres.end() || destino == nombres.end()) continue;
    if (etiquetas.IsEmpty()) etiquetas.AddTail("");
    for (const CString& e : etiquetas)
      a->AddTransicion(origen->second, destino->second, e);
    CVisualTransicion* t = a->GetTransicion(origen->second, destino->second);
    if (visual && t) {
      t->posicionDescriptor = descriptor;
      t->conectorOrigen = conOrigen;
      t->conectorDestino = conDestino;
      t->esDirecta = directa;
      t->bezierOrigen = bOrigen;
      t->bezierDestino = bDestino;
    }
  }

  r.Ignorar();  // alphabet heading
  for (int k = 0; k < simbolos && r.QuedanLineas(); ++k) {
    CString s = r.LeerCruda();
    if (a) a->AddCadena(s);
  }
  if (dispuesto) *dispuesto = completo ? 1 : 0;
  return a;
}

}  // namespace

CVisualAF* LeerAutomataFinito(CStringList* lineas, int* dispuesto) {
  CLectorLineas r(lineas);
  return Leer(r, dispuesto, nullptr);
}

void LeerLineas(CString ruta, CStringList* lineas) {
  CFile archivo(ruta, CFile::modeRead);
  CArchive ar(&archivo, CArchive::load);
  CString linea;
  while (ar.ReadString(linea)) lineas->AddTail(linea);
  ar.Close();
}

// The file is read as it is parsed: no line is kept that the automaton does
// not hold.
CVisualAF* LeerAutomataFinito(CString ruta, int* dispuesto) {
  CFile archivo(ruta, CFile::modeRead);
  CArchive ar(&archivo, CArchive::load);
  CLectorLineas r(&ar);
  return Leer(r, dispuesto, nullptr);
}

int QuitarLineasVisuales(CStringList* lineas) {
  std::vector<long long> visuales;
  {
    CLectorLineas r(lineas);
    Leer(r, nullptr, &visuales, false);
  }
  POSITION pos = lineas->GetHeadPosition();
  long long n = 0;
  for (long long v : visuales) {
    for (; n < v; ++n) lineas->GetNext(pos);
    POSITION quitar = pos;
    lineas->GetNext(pos);
    ++n;
    lineas->RemoveAt(quitar);
  }
  return static_cast<int>(visuales.size());
}

int LeerSinLineasVisuales(CString ruta, std::string* texto) {
  std::vector<long long> visuales;
  {
    CFile archivo(ruta, CFile::modeRead);
    CArchive ar(&archivo, CArchive::load);
    CLectorLineas r(&ar);
    Leer(r, nullptr, &visuales, false);
  }
  if (visuales.empty()) return 0;
  CFile archivo(ruta, CFile::modeRead);
  CArchive ar(&archivo, CArchive::load);
  CString linea;
  size_t v = 0;
  for (long long n = 0; ar.ReadString(linea); ++n) {
    if (v < visuales.size() && visuales[v] == n) {
      ++v;
      continue;
    }
    *texto += linea.Std();
    *texto += '\n';
  }
  return static_cast<int>(visuales.size());
}
