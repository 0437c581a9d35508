! Internal callees with EQUIVALENCE among their locals, expanded inline
! (-x+): each caller lays out its own copy of the callee's classes, so a
! store through one member is seen through the others in every copy, in
! the static storage of a main program and in the frame of a RECURSIVE
! host alike.
recursive subroutine walk(n, acc)
  implicit none
  integer, intent(in) :: n
  integer, intent(inout) :: acc
  if (n > 0) then
    acc = acc * 7 + halves(n)
    call walk(n - 1, acc)
  end if
contains
  integer function halves(m)
    integer, intent(in) :: m
    integer(2) :: h(2)
    integer :: w
    equivalence (h, w)
    w = 0
    h(1) = int(m, 2)
    h(2) = int(m + 1, 2)
    halves = mod(w, 1000)
  end function halves
end subroutine walk

program inline_equivalence_callees
  implicit none
  integer :: i, k(3), acc
  real :: x
  character(len=6) :: s
  do i = 1, 3
    call pack2(i, k(i))
  end do
  print '(a, 3i10)', 'pack:', k
  x = 2.5
  call bits(x, i)
  print '(a, i12)', 'bits:', i
  call again(k(1))
  print '(a, i10)', 'sibling:', k(1)
  call shift(s)
  print '(3a)', '[', s, ']'
  acc = 1
  call walk(3, acc)
  print '(a, i12)', 'walk:', acc
contains
  subroutine pack2(n, r)
    integer :: n, r
    integer(2) :: h(2)
    integer :: w
    equivalence (h, w)
    w = 0
    h(1) = int(n, 2)
    h(2) = int(n * 3, 2)
    r = w
  end subroutine pack2
  subroutine bits(y, j)
    real :: y, z
    integer :: j, m
    equivalence (z, m)
    z = y
    j = m
  end subroutine bits
  subroutine again(r)
    integer :: r
    call pack2(r, r)
    call pack2(5, r)
  end subroutine again
  subroutine shift(t)
    character(len=6) :: t
    character(len=4) :: a, b
    character(len=8) :: c
    equivalence (a, c(3:6)), (b(3:4), a(1:2))
    c = '........'
    a = 'wxyz'
    b(1:2) = 'pq'
    t = b // c(7:8)
  end subroutine shift
end program inline_equivalence_callees
