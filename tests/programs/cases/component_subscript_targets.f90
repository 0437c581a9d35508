! Assignment and READ targets whose subscripts select components of array
! elements, as the right side's subscripts do.
program component_subscript_targets
  implicit none
  type pt
    integer :: x, y
    integer :: v(3)
  end type
  type(pt) :: w(3)
  integer :: r(4), m(3, 3), i, j, k
  character(len=8) :: c, cs(2)
  w%x = (/ 2, 3, 1 /)
  w%y = (/ 1, 3, 2 /)
  do i = 1, 3
    w(i)%v = (/ 3, 1, 2 /) + i - 1
  end do
  r = 0
  r(w(1)%x) = 5
  r(w(1)%v(2)) = r(w(1)%x) + 1
  print '(9i4)', r
  m = 0
  do i = 1, 3
    do j = 1, 3
      m(w(i)%x, w(j)%y) = 10 * i + j
    end do
  end do
  print '(9i4)', m
  c = 'abcdefgh'
  c(w(1)%x:w(2)%x) = 'XY'
  print '(a)', c
  cs = 'ijklmnop'
  cs(w(3)%x)(w(1)%x:w(2)%v(1)) = '123'
  print '(a)', cs
  do k = 1, 3
    r(w(k)%v(k - 1 + 1) - k + 1) = -k
  end do
  print '(9i4)', r
  read (*, *) r(w(2)%x), m(w(3)%x, w(w(1)%y)%y)
  print '(9i4)', r(w(2)%x), m(1, 1)
  read (*, '(a)') c(w(2)%x:w(3)%v(3))
  print '(a)', c
  w(w(3)%x)%v(w(1)%x) = 99
  print '(9i4)', w(1)%v
end program
