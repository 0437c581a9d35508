program section_actuals
  implicit none
  real(8) :: d(3,4)
  character(len=3) :: c(6)
  logical :: l(6)
  integer :: i, j, v(8)
  real :: a(10), total
  do j = 1, 4
     do i = 1, 3
        d(i,j) = i + 10*j
     end do
  end do
  do i = 1, 10
     a(i) = real(i)
  end do
  do i = 1, 8
     v(i) = i
  end do
  call show(d(2:3,2:4))
  call pass(v, 8)
  print *, v
  do i = 1, 6
     c(i) = repeat(achar(96+i), 3)
  end do
  call first(c(3:5), 3)
  print *, c
  do i = 1, 6
     l(i) = .false.
  end do
  call flip(l(2:6:2), 3)
  print *, l
  print *, total(a(1:10:3), 4)
  call sizes(a(3:))
  call scale8(d(1,:), 4)
  print *, d
contains
  subroutine show(x)
    real(8) :: x(:,:)
    print *, x(1,1), x(2,1), x(1,3), x(2,3)
  end subroutine
  subroutine sizes(x)
    real :: x(*)
    print *, x(1), x(8)
  end subroutine
end program
subroutine pass(w, n)
  integer :: n, w(n)
  call bump(w(2:n:3), (n+1)/3)
end subroutine
subroutine bump(k, n)
  integer :: n, i
  integer :: k(n)
  do i = 1, n
    k(i) = k(i) + 100 * i
  end do
end subroutine
subroutine first(s, n)
  integer :: n
  character(len=*) :: s(n)
  s(1) = 'xyz'
  s(n)(2:2) = '#'
end subroutine
subroutine flip(q, n)
  integer :: n, i
  logical :: q(3)
  do i = 1, n
    if (q(i)) then
      q(i) = .false.
    else
      q(i) = .true.
    end if
  end do
end subroutine
real function total(x, n)
  integer :: n, i
  real :: x(n)
  total = 0
  do i = 1, n
    total = total + x(i)
    x(i) = -x(i)
  end do
end function
subroutine scale8(y, n)
  integer :: n, i
  real(8) :: y(*)
  do i = 1, n
    y(i) = y(i) * 2
  end do
end subroutine
