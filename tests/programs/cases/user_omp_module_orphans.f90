! PARALLEL regions inside module procedures that call orphaned DO,
! SINGLE, CRITICAL, BARRIER and MASTER directives in other procedures.
module mesh_ops
  use omp_lib
  implicit none
  integer, parameter :: n = 64
  real(8) :: field(n), flux(n)
  integer :: visits = 0, singles = 0
contains
  subroutine fill(a, lo, hi)
    real(8), intent(out) :: a(:)
    integer, intent(in) :: lo, hi
    integer :: i
!$omp do schedule(static)
    do i = lo, hi
      a(i) = dble(i) ** 2
    end do
!$omp end do
  end subroutine fill

  subroutine diff(a, b)
    real(8), intent(in) :: a(:)
    real(8), intent(out) :: b(:)
    integer :: i
!$omp do
    do i = 2, size(a)
      b(i) = a(i) - a(i - 1)
    end do
!$omp end do nowait
!$omp single
    b(1) = a(1)
    singles = singles + 1
!$omp end single
  end subroutine diff

  subroutine count_visit()
!$omp critical (visit_lock)
    visits = visits + 1
!$omp end critical (visit_lock)
  end subroutine count_visit

  subroutine step(total)
    real(8), intent(out) :: total
    real(8) :: part
    integer :: i
    total = 0d0
!$omp parallel private(part, i) shared(total)
    call fill(field, 1, n)
    call diff(field, flux)
    call count_visit()
!$omp barrier
    part = 0d0
!$omp do
    do i = 1, n
      part = part + flux(i)
    end do
!$omp end do
!$omp atomic
    total = total + part
!$omp master
    visits = visits + 1000
!$omp end master
!$omp end parallel
  end subroutine step

  integer function team_sum(m) result(s)
    integer, intent(in) :: m
    integer :: j
    s = 0
!$omp parallel do reduction(+:s)
    do j = 1, m
      s = s + j
    end do
  end function team_sum
end module mesh_ops

program user_omp_module_orphans
  use mesh_ops
  implicit none
  real(8) :: tot
  integer :: nthr
  call step(tot)
  print '(a,f12.1)', 'telescoped ', tot
  print '(a,4f8.1)', 'flux ', flux(1:4)
  print *, 'singles', singles
  nthr = visits / 1000
  print *, 'one master', nthr == 1, ' visits ok', mod(visits, 1000) >= 1
  print *, 'team_sum', team_sum(100), team_sum(1)
  ! orphaned directives outside any region run with a team of one
  call fill(field, 1, 4)
  call diff(field(1:4), flux(1:4))
  print '(a,4f8.1)', 'serial ', flux(1:4)
end program user_omp_module_orphans
