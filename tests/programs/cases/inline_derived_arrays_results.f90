! Internal procedures with derived-type array dummies, adjustable arrays of
! rank 2 and adjustable lower bounds, and derived-type function results,
! expanded inline (-x+): the references through a dummy's virtual origin
! become offsets from the actual (a whole array, a section), and a result
! is written into the caller's result area, also when the result's
! variable is an argument; a default-initialised result or INTENT(OUT)
! dummy (a whole array, a section, a strided section copied in and out)
! takes the initial values in the caller's storage, and a local of such a
! type is set at each copy's start.
program inline_derived_arrays_results
  implicit none
  type pt
    real :: x, y
    integer :: k
  end type pt
  type cell
    integer :: n = 5
    real :: w = 1.5
  end type cell
  type(pt) :: a(4), b(2, 3), z
  type(cell) :: c(3), e
  real :: r(3, 4)
  integer :: q(0:5, 2)
  integer :: i, j
  do i = 1, 4
    a(i) = mk(real(i), i)
  end do
  print '(4(2f6.1, i7))', a
  b = pt(0.5, 1.5, 7)
  call spread_k(b, 2, 3)
  print '(6(2f6.1, i7))', b
  call bump(a, 4)
  print '(4(2f6.1, i7))', a
  call bump(a(2:3), 2)
  print '(4(2f6.1, i7))', a
  z = mid(a(1), a(3))
  print '(2f6.1, i7)', z
  z = mid(z, mk(10.0, 4))
  print '(2f6.1, i7)', z
  print '(2f6.1, i7)', mid(a(2), z)
  z = swap(z)
  print '(2f6.1, i7)', z
  do i = 1, 3
    a(i) = swap(a(5 - i))
  end do
  print '(4(2f6.1, i7))', a
  do j = 1, 4
    do i = 1, 3
      r(i, j) = i + 10 * j
    end do
  end do
  call scale(r, 3, 4)
  print '(12f7.1)', r
  call scale(r(:, 2:3), 3, 2)
  print '(12f7.1)', r
  q = 1
  call lower(q, 0, 5)
  print '(12i4)', q
  c = cell(1, 2.0)
  call reset(c, 3)
  e = fresh(3)
  print '(3(i3, f6.2), i4, f6.2)', c, e
  do i = 1, 3
    c(i) = fresh(i)
    call clear(e)
    e%w = e%w + c(i)%n
  end do
  print '(3(i3, f6.2), i4, f6.2)', c, e
  j = 0
  do i = 1, 3
    call tally(i, j)
  end do
  print '(a, i6)', 'tally:', j
  c = cell(0, 0.0)
  call reset(c(2:3), 2)
  print '(3(i3, f6.2))', c
  c = cell(1, 1.0)
  call reset(c(1:3:2), 2)
  print '(3(i3, f6.2))', c
contains
  subroutine tally(m, s)
    integer :: m, s
    type(cell) :: t
    s = s + t%n
    t%n = t%n * m
    s = s + t%n
  end subroutine tally
  type(pt) function mk(v, n)
    real :: v
    integer :: n
    mk%x = v
    mk%y = v * n
    mk%k = n + 100
  end function mk
  function mid(p, s) result(t)
    type(pt) :: p, s, t
    t%x = (p%x + s%x) / 2
    t%y = p%y - s%y
    t%k = max(p%k, s%k)
  end function mid
  function swap(p) result(t)
    type(pt) :: p, t
    t%x = p%y
    t%y = p%x
    t%k = -p%k
  end function swap
  subroutine bump(v, n)
    integer :: n, i
    type(pt) :: v(n)
    do i = 1, n
      v(i)%y = v(i)%x + v(n)%y
      v(i)%k = v(i)%k * 10 + i
    end do
    v(1) = v(n)
  end subroutine bump
  subroutine spread_k(w, n, m)
    integer :: n, m, i, j
    type(pt) :: w(n, m)
    do j = 1, m
      do i = 1, n
        w(i, j)%k = i + 10 * j
      end do
    end do
    w(n, m) = pt(9.0, 8.0, 99)
  end subroutine spread_k
  subroutine scale(s, n, m)
    integer :: n, m, i, j
    real :: s(n, m)
    do j = 1, m
      do i = 1, n
        s(i, j) = s(i, j) + s(n, 1) * j
      end do
    end do
  end subroutine scale
  subroutine lower(y, l, u)
    integer :: l, u, i
    integer :: y(l:u, *)
    do i = l, u
      y(i, 2) = y(i, 1) + i * y(u, 2)
    end do
  end subroutine lower
  subroutine reset(v, m)
    integer :: m
    type(cell), intent(out) :: v(m)
    v(2)%n = v(1)%n + 1
  end subroutine reset
  subroutine clear(v)
    type(cell), intent(out) :: v
    v%n = v%n + 1
  end subroutine clear
  function fresh(k) result(t)
    integer :: k
    type(cell) :: t
    t%n = t%n + k
  end function fresh
end program inline_derived_arrays_results
