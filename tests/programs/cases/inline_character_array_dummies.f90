! Internal procedures with assumed-length CHARACTER array dummies, expanded
! inline (-x+): each reference is an offset from the actual (a whole array,
! a section, an element of the caller's own dummy), whatever its rank,
! bounds or length, also when the dummy is passed on whole or in part; an
! element starting a sequence keeps the call.
program inline_character_array_dummies
  implicit none
  character(len=3) :: s(4)
  character(len=5) :: t(2, 3)
  character(len=2) :: u(0:5)
  character(len=4) :: w(6)
  integer :: i, n
  s = (/ 'abc', 'def', 'ghi', 'jkl' /)
  do i = 1, 6
    w(i) = repeat(achar(96 + i), 4)
  end do
  call mark(s, 4)
  print '(4(1x, a))', s
  call mark(s(2), 3)
  print '(4(1x, a))', s
  t = 'xxxxx'
  call grid(t, 2, 3)
  print '(6(1x, a))', t
  u = '..'
  call shift(u, n)
  print '(a, 6(1x, a), i4)', 'u:', u, n
  call nested(w, 6)
  print '(6(1x, a))', w
  call mark(s(3:4), 2)
  print '(4(1x, a))', s
  call pass_on(w(1:3), 3)
  print '(6(1x, a))', w
contains
  subroutine mark(b, m)
    integer :: m, i
    character(len=*) :: b(m)
    do i = 1, m
      b(i)(2:2) = achar(48 + i * len(b))
    end do
  end subroutine mark
  subroutine grid(g, n1, n2)
    integer :: n1, n2, i, j
    character(len=*) :: g(n1, n2)
    do j = 1, n2
      do i = 1, n1
        g(i, j)(i:j) = achar(64 + i + 2 * j) // 'pqr'
      end do
    end do
  end subroutine grid
  subroutine shift(v, k)
    character(len=*) :: v(0:*)
    integer :: k, i
    k = 0
    do i = 0, 4, 2
      v(i + 1) = v(i)(2:2) // achar(97 + i)
      k = k + len(v(i))
    end do
  end subroutine shift
  subroutine nested(x, m)
    integer :: m
    character(len=4) :: x(m)
    call swap_ends(x(2), m - 2)
  end subroutine nested
  subroutine swap_ends(y, m)
    integer :: m
    character(len=*) :: y(m)
    character(len=8) :: keep
    keep = y(1)
    y(1) = y(m)
    y(m) = keep(1:len(y) - 1) // '!'
  end subroutine swap_ends
  subroutine pass_on(z, m)
    integer :: m
    character(len=*) :: z(m)
    z(1)(1:1) = 'P'
    call swap_ends(z, m)
    call show(z, m)
    call show(z(2:), m - 1)
  end subroutine pass_on
end program inline_character_array_dummies

subroutine show(c, n)
  implicit none
  integer :: n
  character(len=*) :: c(n)
  print '(i3, 6(1x, a))', len(c), c
  c(n)(1:1) = '#'
end subroutine show
