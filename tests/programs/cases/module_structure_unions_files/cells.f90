! A STRUCTURE whose UNION overlays MAPs of different fields (a RECORD
! field, an unnamed nested structure, a UNION inside a MAP), in a module
! of its own: its procedures and its users place every field alike.
module mu_cells
  implicit none
  structure /part/
    integer*2 a, b
  end structure
  structure /cell/
    character*4 tag
    union
      map
        integer*4 i, j
      end map
      map
        integer*2 h(4)
      end map
      map
        record /part/ p
        structure s
          integer*1 x(4)
        end structure
      end map
      map
        character*5 c
        union
          map
            integer*1 k
          end map
          map
            logical*1 f
          end map
        end union
        integer*2 e
      end map
    end union
    real*4 last
  end structure
contains
  subroutine fill(v, n)
    record /cell/ v
    integer m
    integer n
    v.tag = 'fill'
    v.i = 65537 * n
    v.j = 258
    v.last = 0.5 * n
  end subroutine
  subroutine show(v)
    record /cell/ v
    integer m
    print '(a, 2i10, f6.2)', v.tag, v.i, v.j, v.last
    print '(4i7)', v.h
    print '(2i7, 4i4)', v.p.a, v.p.b, v.s.x
    print '(5i4, i4, l2, i7)', (ichar(v.c(m:m)), m = 1, 5), v.k, v.f, v.e
  end subroutine
  subroutine set_chars(v)
    record /cell/ v
    integer m
    v.c = 'ABCDE'
    v.k = 1
    v.e = -2
  end subroutine
end module
