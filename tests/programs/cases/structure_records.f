      program records
      structure /point/
        integer x, y
      end structure
      structure /shape/
        character*4 tag
        record /point/ p
        structure /size/ dim
          real w, h
        end structure
        structure extra, more(2)
          integer k
        end structure
      end structure
      record /point/ a, b(3)
      record /shape/ s
      a.x = 3
      a.y = 4
      b(2).x = a.x * 10
      b(2).y = a%y + 1
      print '(2I5)', b(2).x, b(2).y
      s.tag = 'box'
      s.p.x = 7
      s%p%y = 8
      s.dim.w = 1.5
      s.dim.h = 2.5
      print '(A5,2I4,F6.2)', s.tag, s.p.x, s.p.y, s.dim.w * s.dim.h
      s.more(2).k = 11
      s.extra.k = s.more(2).k + 1
      print '(2I4)', s.extra.k, s%more(2)%k
      call show(b(2).x, s.dim.w)
      write (*, '(A4,2I3,F6.2)') s.tag, s.p, s.dim.h
      end
      subroutine show(i, r)
      integer i
      real r
      print '(A,I4,F6.2)', 'show', i, r
      end
