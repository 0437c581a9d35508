module pure_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  type cell
    real(wp) :: rho, p
    real(wp), pointer :: hist(:) => null()
  end type cell
  type ptr_box
    real(wp), pointer :: p(:) => null()
  end type ptr_box
contains
  pure real(wp) function kernel(i, j, n)
    integer, intent(in) :: i, j, n
    kernel = exp(-real((i - j)**2, wp)/real(n, wp))
  end function kernel
  pure integer function wrap(i, n)
    integer, intent(in) :: i, n
    wrap = modulo(i - 1, n) + 1
  end function wrap
end module pure_m

program forall_suite
  use pure_m
  implicit none
  integer, parameter :: n = 6
  real(wp) :: k(n, n), a(n, n), b(n), lower(n, n)
  real(wp), target :: pool(n, n)
  type(cell) :: cells(n)
  type(ptr_box) :: boxes(n)
  integer :: i, j
  forall (i = 1:n, j = 1:n) k(i, j) = kernel(i, j, n)
  write (*, '(6f8.4)') k
  forall (i = 1:n)
    forall (j = 1:i)
      lower(i, j) = real(i*10 + j, wp)
    end forall
    forall (j = i+1:n) lower(i, j) = 0.0_wp
  end forall
  write (*, '(6f6.0)') transpose(lower)
  a = 0.0_wp
  forall (i = 1:n, j = 1:n, mod(i + j, 2) == 0)
    a(i, j) = k(i, j)
    a(j, i) = a(j, i) + 1.0_wp
  end forall
  write (*, '(6f8.4)') a
  forall (i = 1:n)
    where (k(i, :) > 0.5_wp)
      a(i, :) = -k(i, :)
    elsewhere
      a(i, :) = 0.0_wp
    end where
  end forall
  write (*, '(6f8.4)') a
  b = (/ (real(i, wp), i = 1, n) /)
  forall (i = 1:n) b(i) = b(wrap(i + 1, n)) * 10.0_wp + b(wrap(i - 1, n))
  write (*, '(6f8.1)') b
  forall (i = 1:n) cells(i)%rho = 1.0_wp + 0.1_wp*i
  forall (i = 1:n) cells(i)%p = cells(i)%rho**1.4_wp
  write (*, '(6f8.4)') cells%p
  forall (i = 1:n) pool(:, i) = real(i, wp)
  forall (i = 1:n) boxes(i)%p => pool(i:, i)
  write (*, '(6i3)') (size(boxes(i)%p), i = 1, n)
  write (*, '(6f5.1)') (sum(boxes(i)%p), i = 1, n)
  forall (i = 1:n) cells(i)%hist => pool(:, n + 1 - i)
  forall (i = 1:n, j = 1:n, j >= i) cells(i)%hist(j) = -cells(i)%hist(j)
  write (*, '(6f5.1)') pool
  forall (i = 1:n:2, j = n:1:-2) pool(i, j) = real(i - j, wp)
  write (*, '(6f5.1)') pool(:, 2)
  write (*, '(6f5.1)') pool(1, :)
end program forall_suite
