! Undefined-value checks (-Hu) of whole structures of STRUCTURE types with
! a union, as a scalar, an element and a nested record: each field
! outside the union is checked (323 naming the structure), the union's
! fields are not (a map in use leaves the union's other bytes undefined);
! a type of only a union gets no check.
program checks_undefined_union_values
  implicit none
  structure /inner/
    integer*4 k
    union
      map
        integer*4 b
      end map
      map
        integer*2 c
      end map
    end union
  end structure
  structure /outer/
    record /inner/ in
    integer e
  end structure
  structure /only/
    union
      map
        integer*8 z
      end map
      map
        integer*1 w
      end map
    end union
  end structure
  record /outer/ o, p, arr(2)
  record /only/ s1, s2
  o.in.k = 1
  o.in.c = 2
  p = o
  o.e = 3
  p = o
  print *, p.in.k, p.in.c, p.e
  s1.w = 4
  s2 = s1
  print *, s2.w
  arr(1).in.c = 5
  arr(1).e = 6
  arr(2) = arr(1)
  print *, arr(2).in.c, arr(2).e
end program checks_undefined_union_values
