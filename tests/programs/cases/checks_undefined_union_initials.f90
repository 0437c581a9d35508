! Undefined-value checks (-Hu) of structures of a type whose union holds
! a field with an initial value: that field keeps it, so do the fields of
! other maps over its bytes; the union's other bytes and the other fields
! start undefined, in locals at each entry, arrays and INTENT(OUT) dummies.
program checks_undefined_union_initials
  implicit none
  structure /rec/
    integer tag
    union
      map
        integer i /7/
        integer i2
      end map
      map
        real r
        integer j
        integer*2 h(2)
      end map
    end union
    integer n
  end structure
  record /rec/ w
  integer :: k
  call locals(.true.)
  call locals(.false.)
  w.tag = 1
  w.h(1) = 2
  w.n = 3
  call out_rec(w)
  print *, w.i, w.i2, w.j
  k = 0
  if (w.r > 0.0) k = 5
  if (w.h(1) > 0) k = 6
  print *, k
contains
  subroutine out_rec(z)
    record /rec/ z
    intent(out) :: z
    z.i2 = 4
  end subroutine out_rec
  subroutine locals(first)
    logical, intent(in) :: first
    record /rec/ x, y(3)
    integer :: k
    k = 0
    print *, x.i, y(2).i
    if (first) then
      if (x.r > 0.0) k = 1
      if (x.i2 > 0) k = 2
      if (y(3).h(2) > 0) k = 3
    end if
    x.i2 = 1
    print *, k
  end subroutine locals
end program checks_undefined_union_initials
