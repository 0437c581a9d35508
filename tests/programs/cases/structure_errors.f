      program bad
      structure /s/
        integer i
        union
          map
            integer j
      end structure
      structure /s/
        integer k
      end structure
      map
      record /nosuch/ r
      record /s/ q
      q.k = 1
      end
