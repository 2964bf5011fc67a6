// Pictures of machines: the drawing options, the choice of layout, the
// label lines the host draws, and the SVG, PNG, PDF and DOT files.
// This file's external interface is cli/dibujo.h.
#include "cli/dibujo.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/comandos.h"
#include "cli/comun.h"
#include "cli/servicios.h"
#include "expreg/ptreetoken.h"
#include "plataforma/dc.h"
#include "visualaf/visualaf.h"

namespace {

// Lays out a machine and produces its picture as SVG, PNG, PDF or DOT bytes. LineasEtiqueta is the
// common source of label text: Disponer measures it for Graphviz, Pintar draws it and Dot quotes
// it. Dibujo does no layout itself, so outside DOT the positions must already be in the automaton,
// for instance from Disponer. It runs Pintar twice over one label-free copy, first on a measuring
// context to size the page and then on the real one.
const char kEuro[] = "\xE2\x82\xAC";     // the empty-word mark, as UTF-8
const char kEpsilon[] = "\xCE\xB5";      // ε
const char kCasilla[] = "\xE2\x96\xA1";  // □, a tape's blank
// Medir and Pintar both step by this amount, so the box given to Graphviz matches the label as
// drawn.
const int kAltoLinea = 16;  // between the lines of a label, in Arial 15
const int kMargen = 10;     // blank space right of and below a picture
const char kSinGraphviz[] =
    "esta compilación no tiene la disposición de Graphviz: instale "
    "libgraphviz-dev (Debian) y vuelva a compilar";

std::string Reemplazar(std::string s, const std::string& de,
                       const std::string& a) {
  // The search resumes after the inserted text, so a replacement that contains de is not replaced
  // again. de must not be empty, since an empty string matches at each position and the loop would
  // not end.
  for (size_t p = s.find(de); p != std::string::npos;
       p = s.find(de, p + a.size()))
    s.replace(p, de.size(), a);
  return s;
}

// Medir and Pintar both take their font from here, which keeps measured and drawn labels the same
// size; change it for both or neither.
void SeleccionarArial(CDC* dc, CFont* fuente) {
  fuente->CreateFont(15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  dc->SelectObject(fuente);
}

// The box that the lines take when drawn from (0, 0).
CSize Medir(const std::vector<std::string>& lineas) {
  CDCMedida medida;
  CFont fuente;
  SeleccionarArial(&medida, &fuente);
  for (size_t i = 0; i < lineas.size(); ++i)
    medida.TextOutUtf8(0, static_cast<int>(i) * kAltoLinea, lineas[i]);
  // A label with nothing to draw takes no room, and the limits are not consulted.
  if (!medida.AlgoDibujado()) return CSize(0, 0);
  // Drawing started at the origin, so the right and bottom limits are the width and height.
  return CSize(medida.Limites().right, medida.Limites().bottom);
}

// The cast is unchecked: p must be an element of a GetTransiciones() list.
CVisualTransicion* Transicion(void* p) {
  return static_cast<CVisualTransicion*>(p);
}

// A copy of the automaton's states and routes with empty labels: the
// library draws it, the host draws the labels over it.
std::unique_ptr<CVisualAF> SinEtiquetas(CVisualAF* a) {
  std::unique_ptr<CVisualAF> c(new CVisualAF());
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    c->AddEstado(e->nombre, e->esInicial, e->esFinal);
    // The state just added is found again by name to receive its position, so the copy is keyed by
    // name and not by id.
    c->GetEstado(e->nombre)->posicion = e->posicion;
  }
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = Transicion(p);
    // Ids are looked up in the original automaton, and the ends are then carried over by name,
    // because the copy's states need not have the same ids.
    CVisualEstado* o = a->GetEstado(t->idOrigen);
    CVisualEstado* d = a->GetEstado(t->idDestino);
    // A route whose origin or destination id matches no state has no name to be added under, so it
    // is left out.
    if (!o || !d) continue;
    c->AddTransicion(o->nombre, d->nombre, "");
    CVisualTransicion* u = c->GetTransicion(o->nombre, d->nombre);
    // The geometry is copied after AddTransicion so that the route keeps the shape of the
    // original's layout.
    u->posicionDescriptor = t->posicionDescriptor;
    u->conectorOrigen = t->conectorOrigen;
    u->conectorDestino = t->conectorDestino;
    u->esDirecta = t->esDirecta;
    u->bezierOrigen = t->bezierOrigen;
    u->bezierDestino = t->bezierDestino;
  }
  return c;
}

// The machine on a device context: states and routes from its label-free
// copy, then the label lines at each label's corner, black on white as the
// library draws labels.
void Pintar(CVisualAF* a, CVisualAF* sinEtiquetas, CTipoMaquina clase,
            CDC* dc) {
  // States and routes go first so that the labels lie over them.
  sinEtiquetas->Draw(dc);
  CFont fuente;
  SeleccionarArial(dc, &fuente);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetBkColor(RGB(255, 255, 255));
  // Walks the original automaton, as the copy's routes have empty labels.
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = Transicion(p);
    // A three-line label with its corner at y = 100 is drawn at 100, 116 and 132.
    std::vector<std::string> lineas = LineasEtiqueta(t, clase);
    for (size_t i = 0; i < lineas.size(); ++i)
      dc->TextOutUtf8(
          t->posicionDescriptor.x,
          t->posicionDescriptor.y + static_cast<int>(i) * kAltoLinea,
          lineas[i]);
  }
}

// A DOT string: quoted, with quotes and backslashes escaped and control
// characters dropped; "\n" between lines.
std::string Cita(const std::vector<std::string>& lineas) {
  std::string r = "\"";
  for (size_t i = 0; i < lineas.size(); ++i) {
    // Adds a backslash and the letter n, DOT's own line break. It is appended outside the
    // character loop, which would otherwise escape its backslash.
    if (i > 0) r += "\\n";
    for (char c : lineas[i]) {
      if (c == '"' || c == '\\') r += '\\';
      // The cast lets bytes from 0x80 up through, so UTF-8 characters stay whole.
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) r += c;
    }
  }
  return r + "\"";
}

std::string Dot(CVisualAF* a, CTipoMaquina clase) {
  std::string r =
      "digraph automata {\n"
      "  rankdir=LR;\n"
      "  node [shape=circle, fontname=\"Arial\"];\n"
      "  edge [fontname=\"Arial\"];\n";
  // Nodes are named by their place in the list; the state's name is their
  // label, so that no name can clash with the entry arrow's point.
  std::vector<std::pair<int, int>> lugar;  // (id, place), first of each id
  std::string inicial;
  int i = 0;
  for (void* p : *a->GetEstados()) {
    CVisualEstado* e = static_cast<CVisualEstado*>(p);
    const std::string nodo = "n" + std::to_string(i);
    r += "  " + nodo + " [label=" + Cita({AUtf8(e->nombre)});
    if (e->esFinal) r += ", shape=doublecircle";
    r += "];\n";
    // With several initial states, the first in the list gets the entry arrow.
    if (e->esInicial && inicial.empty()) inicial = nodo;
    lugar.emplace_back(e->id, i++);
  }
  // Sorting by id allows the binary search below, and stability keeps list order among equal ids.
  // Ids 5, 2, 5 at places 0, 1, 2 become (2,1), (5,0), (5,2), so id 5 leads to n0.
  std::stable_sort(
      lugar.begin(), lugar.end(),
      [](const auto& x, const auto& y) { return x.first < y.first; });
  auto nodo = [&](int id) -> std::string {
    auto it =
        std::lower_bound(lugar.begin(), lugar.end(), id,
                         [](const auto& x, int v) { return x.first < v; });
    // An unknown id gives an empty name, and the route loop below skips such a route.
    if (it == lugar.end() || it->first != id) return "";
    return "n" + std::to_string(it->second);
  };
  if (!inicial.empty())
    r += "  inicio [shape=point, style=invis];\n  inicio -> " + inicial + ";\n";
  for (void* p : *a->GetTransiciones()) {
    CVisualTransicion* t = Transicion(p);
    const std::string o = nodo(t->idOrigen), d = nodo(t->idDestino);
    if (o.empty() || d.empty()) continue;
    r += "  " + o + " -> " + d + " [label=" + Cita(LineasEtiqueta(t, clase)) +
         "];\n";
  }
  return r + "}\n";
}

}  // namespace

// The options are bound to the fields of o, which must therefore outlive the parsing of s.
void AgregarOpcionesDibujo(CLI::App* s, COpcionesDibujo* o,
                           bool dibujoObligatorio) {
  CLI::Option* dibujo =
      s->add_option("-o,--dibujo", o->dibujo,
                    "Dibujo: .svg, .png, .pdf, o .dot (el grafo para "
                    "Graphviz)")
          ->type_name("DIBUJO")
          ->check([](const std::string& ruta) { return ValidarDibujo(ruta); });
  if (dibujoObligatorio) dibujo->required();
  s->add_option("--guardar", o->guardar,
                "Guarda el autómata finito con la disposición dibujada "
                "(archivo .QX)")
      ->type_name("ARCHIVO.QX");
  AgregarOpcionDisposicion(s, &o->disposicion);
}

void AgregarOpcionDisposicion(CLI::App* s, std::string* disposicion) {
  // The help depends on the build, and the default it announces must agree with what Disponer does
  // when no layout is asked for.
  s->add_option("--disposicion", *disposicion,
                CVisualAF::GrafoDisponible()
                    ? "graphviz: la de Graphviz (por omisión); tramora: la "
                      "propia de la biblioteca"
                    : "graphviz: la de Graphviz (esta compilación no la "
                      "tiene: instale libgraphviz-dev (Debian) y vuelva a "
                      "compilar); tramora: la propia de la biblioteca (por "
                      "omisión)")
      ->type_name("graphviz|tramora")
      ->check([](const std::string& v) {
        return v == "graphviz" || v == "tramora"
                   ? std::string()
                   : "--disposicion: «" + v + "» no es graphviz ni tramora";
      });
}

// Follows the convention of CLI11 checks: an empty string accepts the value, and any other text is
// the error shown.
std::string ValidarDibujo(const std::string& ruta) {
  return FormatoDeDibujo(ruta) == kDibujoDesconocido
             ? "el dibujo debe terminar en .svg, .png, .pdf o .dot"
             : "";
}

// Returns the layout really used, which can differ from the one asked for. Any value other than
// "tramora", the empty one included, tries Graphviz first.
std::string Disponer(CVisualAF* a, CTipoMaquina clase,
                     const std::string& disposicion) {
  if (disposicion == "tramora") {
    a->Disponer();
    return disposicion;
  }
  if (!CVisualAF::GrafoDisponible()) {
    // Graphviz asked for by name is an error when the build lacks it; with no request, the
    // library's own layout is used without a warning.
    if (disposicion == "graphviz")
      throw CErrorCli{
          kSalidaUso,
          std::string(kSinGraphviz) + ", o use --disposicion tramora", ""};
    a->Disponer();
    return "tramora";
  }
  // An automaton exactly at a limit still goes to Graphviz. Beyond it even an explicit request
  // falls back, with a warning on stderr so that standard output is not disturbed.
  if (a->GetEstados()->GetCount() > CVisualAF::kMaximoEstadosGrafo ||
      a->GetTransiciones()->GetCount() > CVisualAF::kMaximoTransicionesGrafo) {
    std::fprintf(stderr,
                 "tramora: aviso: con más de %d estados o %d transiciones "
                 "Graphviz tardaría minutos; se usa la disposición propia\n",
                 CVisualAF::kMaximoEstadosGrafo,
                 CVisualAF::kMaximoTransicionesGrafo);
    a->Disponer();
    return "tramora";
  }
  // One size per route, in list order. DisponerGrafo receives a bare pointer with no count, so
  // none may be skipped or reordered.
  std::vector<CSize> tamanos;
  for (void* p : *a->GetTransiciones())
    tamanos.push_back(Medir(LineasEtiqueta(Transicion(p), clase)));
  if (!a->DisponerGrafo(tamanos.data())) {
    std::fprintf(stderr,
                 "tramora: aviso: Graphviz no pudo disponer el autómata; se "
                 "usa la disposición propia\n");
    a->Disponer();
    return "tramora";
  }
  return "graphviz";
}

// A finite automaton gets a single line, its expression or its labels joined by commas; other
// machines get one line per label.
std::vector<std::string> LineasEtiqueta(CVisualTransicion* t,
                                        CTipoMaquina clase) {
  std::vector<std::string> lineas;
  if (clase == kMaquinaFinita) {
    CString texto;
    if (t->expresion) {
      // When a route has an expression, its etiquetas are not shown.
      texto = t->expresion->ToString();
    } else {
      bool primera = true;
      for (const CString& e : t->etiquetas) {
        if (!primera) texto += ", ";
        // Byte 0x80 is the euro sign in Windows-1252, so AUtf8 turns it into kEuro and the
        // replacement below finds it. Labels "a" and "" become "a, €" and finally "a, ε".
        texto += e.IsEmpty() ? CString("\x80") : e;
        primera = false;
      }
    }
    lineas.push_back(AUtf8(texto));
  } else {
    for (const CString& e : t->etiquetas) lineas.push_back(AUtf8(e));
  }
  const char* vacio = clase == kMaquinaTuring ? kCasilla : kEpsilon;
  // Runs after the conversion because kEuro is a UTF-8 sequence. Each euro sign in a line is
  // replaced, not just those put in for empty labels.
  for (std::string& l : lineas) l = Reemplazar(l, kEuro, vacio);
  return lineas;
}

std::string Dibujo(CVisualAF* a, CTipoMaquina clase, const std::string& ruta) {
  const CFormatoDibujo formato = FormatoDeDibujo(ruta);
  // Returns before any measuring, since the DOT text carries no coordinates.
  if (formato == kDibujoDot) return Dot(a, clase);
  // The page holds everything drawn: rings, pen widths and labels too. One
  // label-free copy serves the measure and the drawing.
  const std::unique_ptr<CVisualAF> copia = SinEtiquetas(a);
  CDCMedida medida;
  Pintar(a, copia.get(), clase, &medida);
  // The automaton's own extent is the minimum, and the measured drawing can only enlarge it. With
  // a width of 300 and ink reaching 342, the page is 342 + 10 = 352 wide.
  int ancho = a->MaximoHorizontal(), alto = a->MaximoVertical();
  if (medida.AlgoDibujado()) {
    ancho = std::max(ancho, medida.Limites().right);
    alto = std::max(alto, medida.Limites().bottom);
  }
  ancho += kMargen;
  alto += kMargen;
  const std::string nombre = "«" + Utf8Saneado(ruta) + "»";
  if (formato == kDibujoSvg) {
    CDCSvg dc(ancho, alto);
    Pintar(a, copia.get(), clase, &dc);
    // The bytes are returned, not written to ruta, which serves here to choose the format and to
    // name the file in errors.
    return dc.Documento();
  }
  if (!CDCCairo::Disponible())
    throw CErrorCli{kSalidaArchivo,
                    "no se puede dibujar " + nombre +
                        ": esta compilación no sabe escribir PNG ni PDF "
                        "(falta cairo); use un dibujo .svg",
                    ""};
  CDCCairo dc(formato == kDibujoPng ? CDCCairo::png : CDCCairo::pdf, ancho,
              alto);
  Pintar(a, copia.get(), clase, &dc);
  std::string bytes = dc.Documento();
  // An empty document means that the page could not be made, so it is reported here and not passed
  // on as an empty picture.
  if (bytes.empty())
    throw CErrorCli{kSalidaArchivo,
                    "no se puede dibujar " + nombre + ": la página de " +
                        std::to_string(ancho) + " x " + std::to_string(alto) +
                        " es demasiado grande para el formato; use un "
                        "dibujo .svg",
                    ""};
  return bytes;
}

void EscribirDibujo(CVisualAF* a, CTipoMaquina clase,
                    const COpcionesDibujo& o) {
  // Checked before GuardarYDibujar is called, so a refused --guardar leaves no drawing behind
  // either.
  if (!o.guardar.empty() && clase != kMaquinaFinita)
    throw CErrorCli{kSalidaUso,
                    "--guardar solo guarda autómatas finitos (.QX); para "
                    "esta máquina use -o",
                    ""};
  GuardarYDibujar(a, o.guardar, o.dibujo, clase);
}
