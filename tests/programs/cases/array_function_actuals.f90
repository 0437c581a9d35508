! Array function results as actual arguments: assumed-shape dummies get a
! descriptor of the result's temporary, explicit-shape and assumed-size
! dummies its first element.
module afa_mod
  implicit none
  real, target :: grid(4, 6)
contains
  function twice(v) result(r)
    real, intent(in) :: v(:)
    real :: r(size(v))
    r = 2.0 * v
  end function
  function table(n, m) result(t)
    integer, intent(in) :: n, m
    integer :: t(n, m)
    integer :: i, j
    do j = 1, m
      do i = 1, n
        t(i, j) = 10 * i + j
      end do
    end do
  end function
  function ramp(n) result(r)
    integer, intent(in) :: n
    integer :: r(n)
    integer :: i
    r = (/ (i, i = 1, n) /)
  end function
  function every_other() result(p)
    real, pointer :: p(:, :)
    p => grid(1:4:2, 2:6:2)
  end function
  function names(k) result(w)
    integer, intent(in) :: k
    character(len=4) :: w(3)
    w(1) = 'ab'
    w(2) = 'cdef'
    w(3) = achar(64 + k)
  end function
  subroutine show(x)
    real, intent(in) :: x(:)
    write (*, '(i3, 10f6.1)') size(x), x
  end subroutine
  subroutine show2(t)
    integer, intent(in) :: t(:, :)
    integer :: j
    write (*, '(2i3)') size(t, 1), size(t, 2)
    do j = 1, size(t, 2)
      write (*, '(10i4)') t(:, j)
    end do
  end subroutine
  subroutine show_real2(t)
    real, intent(in) :: t(:, :)
    write (*, '(2i3, 10f6.1)') shape(t), t
  end subroutine
  subroutine fixed(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    write (*, '(10f6.1)') x
  end subroutine
  subroutine flat(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(*)
    write (*, '(10f6.1)') x(1:n)
  end subroutine
  subroutine words(c)
    character(len=*), intent(in) :: c(:)
    write (*, '(i2, 1x, i2, 3(1x, "[", a, "]"))') size(c), len(c), c
  end subroutine
  real function fsum(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    integer :: i
    fsum = 0.0
    do i = 1, n
      fsum = fsum + x(i)
    end do
  end function
  integer function total(k)
    integer, intent(in) :: k(:)
    total = sum(k)
  end function
  subroutine pair(a, b)
    integer, intent(in) :: a(:)
    real, intent(in) :: b(:)
    write (*, '(10i4)') a
    write (*, '(10f6.1)') b
  end subroutine
end module

program array_function_actuals
  use afa_mod
  implicit none
  real :: v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  real :: w(10)
  integer :: i, j, n
  do j = 1, 6
    do i = 1, 4
      grid(i, j) = i + 0.5 * j
    end do
  end do
  w = (/ (0.5 * i, i = 1, 10) /)
  call show(twice(v))
  call show(twice(twice(v(2:4))))
  call show(twice(w(1:10:3)))
  call show2(table(2, 3))
  call fixed(twice(v), 4)
  call flat(twice(v), 3)
  call words(names(3))
  call show_real2(every_other())
  call fixed(every_other(), 6)
  write (*, '(f6.1)') 1.0 + fsum(every_other(), 6)
  ! A result of more elements than the static area holds.
  n = 0
  do i = 1, 2
    n = n + total(ramp(1500 * i))
  end do
  write (*, '(i10)') n
  write (*, '(i6)') total(ramp(4)) + total(ramp(3)) * 2
  call pair(ramp(3), twice(w(2:10:4)))
  write (*, '(f8.2)') sum(twice(v)) + maxval(twice(w))
end program
