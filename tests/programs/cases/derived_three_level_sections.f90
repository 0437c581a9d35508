! Three levels of derived types with array components: sections such as
! forest(2)%a(2:5)%b(1)%c(3) passed as assumed shape, compared and
! assigned component-wise, and pointer functions returning sections of
! module targets.
module forest_store
  implicit none
  type leaf
    integer :: c(4)
  end type leaf
  type twig
    type(leaf) :: b(3)
    real :: w
  end type twig
  type branch
    type(twig) :: a(5)
    character(len=3) :: nm
  end type branch
  type(branch), target, save :: forest(4)
  integer, target :: pool(20)
  interface operator(==)
    module procedure twig_eq
  end interface
  interface operator(/=)
    module procedure twig_ne
  end interface
contains
  elemental logical function twig_eq(x, y)
    type(twig), intent(in) :: x, y
    integer :: k
    twig_eq = x%w == y%w
    do k = 1, 3
      twig_eq = twig_eq .and. all(x%b(k)%c == y%b(k)%c)
    end do
  end function twig_eq
  elemental logical function twig_ne(x, y)
    type(twig), intent(in) :: x, y
    twig_ne = .not. twig_eq(x, y)
  end function twig_ne
  function slice(lo, hi, st) result(p)
    integer, intent(in) :: lo, hi, st
    integer, pointer :: p(:)
    p => pool(lo:hi:st)
  end function slice
  function twigs_of(i) result(p)
    integer, intent(in) :: i
    type(twig), pointer :: p(:)
    p => forest(i)%a(2:4)
  end function twigs_of
  function leafcol(i, k) result(p)
    integer, intent(in) :: i, k
    integer, pointer :: p(:)
    p => forest(i)%a(:)%b(2)%c(k)
  end function leafcol
  subroutine fill()
    integer :: i, j, k
    do i = 1, 4
      write(forest(i)%nm, '(a,i2.2)') 'f', i
      do j = 1, 5
        forest(i)%a(j)%w = i + 0.1 * j
        do k = 1, 3
          forest(i)%a(j)%b(k)%c = (/ 1000*i + 100*j + 10*k + 1, 1000*i + 100*j + 10*k + 2, &
                                     1000*i + 100*j + 10*k + 3, 1000*i + 100*j + 10*k + 4 /)
        end do
      end do
    end do
    pool = (/ (i*i, i = 1, 20) /)
  end subroutine fill
end module forest_store

module forest_work
  use forest_store
  implicit none
contains
  integer function wsum(v)
    integer, intent(in) :: v(:)
    integer :: i
    wsum = 0
    do i = 1, size(v)
      wsum = wsum + i * v(i)
    end do
  end function wsum
  subroutine bump(v, d)
    integer, intent(inout) :: v(:)
    integer, intent(in) :: d
    v = v + d
  end subroutine bump
  subroutine scale2(t)
    type(twig), intent(inout) :: t(:)
    integer :: j
    do j = 1, size(t)
      t(j)%w = 2 * t(j)%w
      t(j)%b(3)%c = -t(j)%b(3)%c
    end do
  end subroutine scale2
  function lens(t) result(r)
    type(twig), intent(in) :: t(:)
    integer :: r(size(t))
    integer :: j
    do j = 1, size(t)
      r(j) = sum(t(j)%b(1)%c)
    end do
  end function lens
end module forest_work

program forest_sections
  use forest_work
  implicit none
  type(branch) :: copy
  type(twig), pointer :: tp(:)
  integer, pointer :: ip(:)
  integer :: i
  call fill()
  print '(4i6)', forest(2)%a(2:5)%b(1)%c(3)
  print '(i8)', wsum(forest(2)%a(2:5)%b(1)%c(3))
  print '(i8)', wsum(forest(3)%a(5:1:-2)%b(3)%c(4))
  call bump(forest(1)%a(1:5:2)%b(2)%c(1), 7)
  print '(5i6)', forest(1)%a%b(2)%c(1)
  copy = forest(3)
  print '(5l2)', copy%a == forest(3)%a
  copy%a(4)%b(2)%c(3) = 0
  print '(5l2)', copy%a /= forest(3)%a
  print '(l2)', all(copy%a(1:3) == forest(3)%a(1:3))
  tp => twigs_of(4)
  call scale2(tp)
  print '(5f6.1)', forest(4)%a%w
  print '(5i7)', forest(4)%a%b(3)%c(1)
  print '(3i7)', lens(tp)
  print '(3i7)', lens(forest(2)%a(1:5:2))
  ip => leafcol(2, 4)
  print '(5i6)', ip
  ip = ip / 10
  print '(5i6)', forest(2)%a%b(2)%c(4)
  print '(5i6)', forest(2)%a(3)%b(2)%c
  ip => slice(2, 20, 3)
  print '(7i5)', ip
  call bump(ip, 1)
  print '(10i5)', pool
  print '(i8)', wsum(slice(1, 10, 1))
  print '(i8)', sum(slice(20, 1, -5))
  print '(4a4)', forest%nm
  forest(1:2) = forest(4:3:-1)
  print '(4a4)', forest%nm
  print '(4f6.1)', forest%a(2)%w
  print '(4l2)', (forest(i)%a(3) == forest(5-i)%a(3), i = 1, 4)
end program forest_sections
