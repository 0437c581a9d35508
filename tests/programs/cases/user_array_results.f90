module shapes_mod
  implicit none
  integer :: width = 4
  type item
    integer :: id
    real :: w
  end type item
contains
  function ramp(n) result(r)
    integer, intent(in) :: n
    real :: r(n)
    integer :: i
    r = (/ (real(i), i = 1, n) /)
  end function ramp

  function row_of(m, k) result(r)
    real, intent(in) :: m(:, :)
    integer, intent(in) :: k
    real :: r(size(m, 2))
    r = m(k, :)
  end function row_of

  function padded(x) result(r)
    real, intent(in) :: x(:)
    real :: r(size(x) + width)
    r = 0.0
    r(1:size(x)) = x
  end function padded

  function labels(n) result(r)
    integer, intent(in) :: n
    character(len=6) :: r(n)
    integer :: i
    do i = 1, n
      r(i) = 'id'
      r(i)(3:3) = achar(iachar('0') + i)
    end do
  end function labels

  function items(n) result(r)
    integer, intent(in) :: n
    type(item) :: r(n)
    integer :: i
    r = (/ (item(i, 1.5 * i), i = 1, n) /)
  end function items

  function outer_product(a, b) result(c)
    real, intent(in) :: a(:), b(:)
    real :: c(size(a), size(b))
    c = spread(a, 2, size(b)) * spread(b, 1, size(a))
  end function outer_product

  real function total(x)
    real, intent(in) :: x(:)
    total = sum(x)
  end function total

end module shapes_mod

program array_results
  use shapes_mod
  implicit none
  real :: m(3, 5), p(3, 4)
  integer :: i
  type(item) :: it(4)
  character(len=6) :: names(3)

  write (*, '(a, 6f5.1)') 'ramp ', ramp(6)
  write (*, '(a, f6.1)') 'total of ramp ', total(ramp(10))
  write (*, '(a, 7f5.1)') 'padded ', padded(ramp(3))
  width = 1
  write (*, '(a, 4f5.1)') 'padded after width change ', padded(ramp(3))
  m = reshape((/ (real(i), i = 1, 15) /), shape(m))
  write (*, '(a, 5f5.1)') 'row 2 ', row_of(m, 2)
  write (*, '(a, 5f6.1)') 'row sum ', row_of(m, 1) + row_of(m, 3)
  write (*, '(a, f6.1)') 'dot of rows ', dot_product(row_of(m, 1), ramp(5))
  p = outer_product(ramp(3), ramp(4))
  write (*, '(4f6.1)') (p(i, :), i = 1, 3)
  write (*, '(a, 2i3)') 'shape of outer ', shape(outer_product(ramp(2), ramp(7)))
  names = labels(3)
  write (*, '(3(1x, a))') names
  write (*, '(a, a)') 'second label ', labels(5)
  it = items(4)
  write (*, '(a, 4i3, 4f5.1)') 'items ', it%id, it%w
  where (ramp(5) > 2.5)
    m(1, :) = -ramp(5)
  elsewhere
    m(1, :) = 100.0
  end where
  write (*, '(a, 5f7.1)') 'where by result ', m(1, :)
  write (*, '(a, 9f4.0)') 'whole result ', ramp(9)
  write (*, '(a, f5.1)') 'size matmul result ', real(size(matmul(outer_product(ramp(2), ramp(3)), ramp(3))))
  write (*, '(a, 2f7.1)') 'matmul result ', matmul(outer_product(ramp(2), ramp(3)), ramp(3))
end program array_results
