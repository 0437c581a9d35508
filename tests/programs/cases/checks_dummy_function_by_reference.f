C     A dummy that only function references make a procedure: under -Ha
C     the entry describes it as a procedure, so passing one is no error.
      program main
      double precision f, g, r, integ, twice
      external f, g
      r = integ(f, 0.0d0, 1.0d0, 4)
      print '(a, f10.6)', ' f: ', r
      r = integ(g, 1.0d0, 2.0d0, 8)
      print '(a, f10.6)', ' g: ', r
      print '(a, f10.6)', ' twice: ', twice(g, 3.0d0)
      end
      double precision function f(x)
      double precision x
      f = x*x
      end
      double precision function g(x)
      double precision x
      g = 1.0d0/x
      end
C     Trapezoid rule over n panels.
      double precision function integ(h, a, b, n)
      double precision h, a, b, s, dx
      integer n, i
      dx = (b - a) / n
      s = (h(a) + h(b)) / 2
      do 10 i = 1, n - 1
         s = s + h(a + i*dx)
   10 continue
      integ = s*dx
      end
C     The dummy passed on to another unit that calls it.
      double precision function twice(h, x)
      double precision h, x, once
      external h
      twice = once(h, once(h, x))
      end
      double precision function once(h, x)
      double precision h, x
      once = h(x)
      end
