! Adjustable and assumed-size dummy arrays whose bounds are dummies: a
! matrix-vector product, a dot product and a scaling through x(*).
program adjustable_arrays
  implicit none
  integer, parameter :: n = 4
  real :: a(n,n), v(n), w(n)
  integer :: i, j
  real :: dot
  do j = 1, n
    do i = 1, n
      a(i,j) = i + j
    end do
    v(j) = j
  end do
  call matvec(a, v, w, n)
  print *, w
  print *, dot(v, w, n)
  call scale(w, n, 0.5)
  print *, w
  select case (n)
  case (1:3)
    print *, 'small'
  case (4)
    print *, 'four'
  case default
    print *, 'big'
  end select
  if (w(1) > 10.0 .and. .not. (w(2) < 0.0)) print *, 'ok'
end program adjustable_arrays

subroutine matvec(a, x, y, n)
  integer :: n
  real :: a(n,n), x(n), y(n)
  integer :: i, j
  real :: dot
  do i = 1, n
    y(i) = 0.0
    do j = 1, n
      y(i) = y(i) + a(i,j) * x(j)
    end do
  end do
end subroutine matvec

real function dot(x, y, n)
  integer :: n
  real :: x(n), y(n)
  integer :: i
  dot = 0.0
  do i = 1, n
    dot = dot + x(i) * y(i)
  end do
end function dot

subroutine scale(x, n, f)
  integer :: n
  real :: x(*), f
  integer :: i
  do i = 1, n
    x(i) = x(i) * f
  end do
end subroutine scale
