      program unions
      structure /overlay/
        integer*2 tag
        union
          map
            integer*4 i
          end map
          map
            integer*2 h(2)
          end map
          map
            character*4 c
          end map
        end union
        integer*4 after
      end structure
      structure /outer/
        union
          map
            real*8 d
          end map
          map
            integer*4 lo
            union
              map
                integer*4 hi
              end map
              map
                integer*1 b(4)
              end map
            end union
          end map
        end union
      end structure
      record /overlay/ v, w(2)
      record /outer/ o
      v.tag = 7
      v.i = 65537
      v.after = 9
      print '(4I8)', v.h(1), v.h(2), v.after, v.tag
      v.h(2) = 2
      print '(I8)', v.i
      v.c = 'ABCD'
      print '(L2)', v.h(1) .eq. ichar('A') + 256 * ichar('B')
      w(2).i = 258
      print '(I5,L2)', w(2).h(1), w(2).c(1:1) .eq. char(2)
      o.lo = 0
      o.hi = 1072693248
      print '(F6.2)', o.d
      o.d = 2.0d0
      print '(I12,2I4)', o.hi, o.b(1), o.b(4)
      end
