! Undefined-value checks (-Hu) of structures of a type with a union and an
! initialised field: the field keeps its initial value and the union's
! bytes (every map) and the other fields start undefined, in scalars and
! arrays, INTENT(OUT) dummies (at each call) and SAVEd locals (once a
! run, so a value set at one call is kept at the next).
program checks_undefined_unions
  implicit none
  structure /rec/
    integer tag /5/
    union
      map
        integer i
      end map
      map
        real r
        integer j
      end map
    end union
    integer n
  end structure
  record /rec/ w
  integer :: k
  call locals(.true.)
  call locals(.false.)
  w%tag = 1
  w%i = 2
  w%n = 3
  call out_rec(w)
  print *, w%j
  k = 0
  if (w%r > 0.0) k = 5
contains
  subroutine out_rec(z)
    record /rec/ z
    intent(out) :: z
    z%j = 4
  end subroutine out_rec
  subroutine locals(first)
    logical, intent(in) :: first
    record /rec/ x, y(3), kept
    save kept
    integer :: k
    k = 0
    print *, x%tag, y(2)%tag, kept%tag
    if (first) then
      if (x%i > 0) k = 1
      if (y(3)%n > 0) k = 2
      if (y(2)%r > 0.0) k = 3
      if (kept%i > 0) k = 4
      kept%i = 9
    end if
    print *, kept%i
  end subroutine locals
end program checks_undefined_unions
