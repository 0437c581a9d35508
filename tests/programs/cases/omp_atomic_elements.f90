! ATOMIC updates of array elements and components from every thread of a
! team: a histogram, a 2-D grid, components of a scalar and of array
! elements, a dummy's elements, REAL MAX, IEOR and .NEQV.; the totals do
! not depend on the team size.
module omp_atomic_elements_m
  type cell
    integer :: hits
    real :: top
    integer :: bits(2)
    logical :: odd
  end type
contains
  subroutine count_into(h, n)
    integer :: h(:), n
    integer :: i
!$omp parallel do
    do i = 1, n
!$omp atomic
      h(mod(i, size(h)) + 1) = h(mod(i, size(h)) + 1) + 1
    end do
  end subroutine
end module omp_atomic_elements_m

program omp_atomic_elements
  use omp_atomic_elements_m
  integer, parameter :: n = 2000
  integer :: hist(7), grid(3,4), i, d(5)
  type(cell) :: c, cs(3)
  real :: peak(2)
  hist = 0; grid = 0; d = 0; peak = -1
  c = cell(0, 0.0, 0, .false.)
  cs = c
!$omp parallel do
  do i = 1, n
!$omp atomic
    hist(mod(i, 7) + 1) = hist(mod(i, 7) + 1) + 1
!$omp atomic
    grid(mod(i, 3) + 1, mod(i, 4) + 1) = 2 + grid(mod(i, 3) + 1, mod(i, 4) + 1)
!$omp atomic
    c%hits = c%hits + i
!$omp atomic
    cs(mod(i, 3) + 1)%hits = cs(mod(i, 3) + 1)%hits + 1
!$omp atomic
    cs(2)%top = max(cs(2)%top, real(i))
!$omp atomic
    cs(3)%bits(2) = ieor(cs(3)%bits(2), i)
!$omp atomic
    c%odd = c%odd .neqv. (mod(i, 3) == 0)
!$omp atomic
    peak(mod(i, 2) + 1) = max(peak(mod(i, 2) + 1), real(i))
  end do
  call count_into(d, n)
  print '(7i6)', hist
  print '(4i6)', (grid(i, :), i = 1, 3)
  print '(i8, 3i6, f8.1, i6, l3)', c%hits, cs%hits, cs(2)%top, cs(3)%bits(2), c%odd
  print '(2f8.1)', peak
  print '(5i6)', d
end program omp_atomic_elements
