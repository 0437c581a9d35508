! INTENT(OUT) RECORD dummies take their fields' initial values ("/value/")
! at each entry, as dummies of a derived type with default initialization
! do: scalars, OPTIONAL ones when present, assumed-shape and adjustable
! arrays, nested structures and a union's initialised field; a local
! RECORD starts from them at each entry.
module rio_fields
  implicit none
  structure /inner/
    integer*2 k /3/, k2 /4/
  end structure
  structure /conf/
    integer*4 n /5/
    character*4 s /'abc'/
    record /inner/ in
    union
      map
        integer*4 i /7/
      end map
      map
        integer*2 h(2)
      end map
    end union
    integer*4 plain
  end structure
contains
  subroutine reset(c)
    record /conf/ c
    intent(out) :: c
    c.plain = 1
  end subroutine
  subroutine reset_opt(c)
    record /conf/ c
    optional c
    intent(out) :: c
    if (present(c)) then
      c.plain = 2
    end if
  end subroutine
  subroutine reset_shaped(c)
    record /conf/ c(:)
    intent(out) :: c
    c(2).plain = 3
  end subroutine
  subroutine reset_adjustable(c, m)
    integer m
    record /conf/ c(m)
    intent(out) :: c
    c(m).plain = 4
  end subroutine
  subroutine count_up()
    record /conf/ w
    w.n = w.n + 1
    print '(i4)', w.n
  end subroutine
end module
program rio_main
  use rio_fields
  implicit none
  record /conf/ a, b(3)
  a.n = 0
  a.s = 'xyz'
  a.in.k = 0
  a.i = 0
  a.plain = 0
  call reset(a)
  print '(i4, 1x, a, 5i6)', a.n, a.s, a.in.k, a.i, a.h, a.plain
  a.n = 0
  call reset_opt(a)
  call reset_opt()
  print '(i4, 1x, a, 5i6)', a.n, a.s, a.in.k, a.i, a.h, a.plain
  b.n = 0
  b.s = 'xyz'
  b.in.k = 0
  b.i = 0
  b.plain = 0
  call reset_shaped(b(1:3:2))
  print '(3i4, 3(1x, a), 3i4, 3i4)', b.n, b.s, b.in.k, b.i
  print '(3i4)', b.plain
  b.n = 0
  call reset_adjustable(b(2:), 2)
  print '(3i4, 3i4)', b.n, b.i
  print '(3i4)', b.plain
  call count_up()
  call count_up()
end program
