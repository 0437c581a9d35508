! Under -Hu, INTENT(OUT) dummies of procedures that every member of a team
! calls with the same shared actual, whose orphaned DO, SINGLE and reduction
! define it: no member's entry undoes what another defined.
module team_out
  implicit none
  integer, parameter :: n = 40
  real :: field(n), flux(n)
  integer :: hits
contains
  subroutine fill(a, lo, hi)
    real, intent(out) :: a(:)
    integer, intent(in) :: lo, hi
    integer :: i
!$omp do
    do i = lo, hi
      a(i) = real(i) ** 2
    end do
!$omp end do
  end subroutine fill

  subroutine count_big(a, k)
    real, intent(in) :: a(n)
    integer, intent(out) :: k
    integer :: i
!$omp single
    k = 0
!$omp end single
!$omp do reduction(+:k)
    do i = 1, n
      if (a(i) > 100.0) k = k + 1
    end do
!$omp end do
  end subroutine count_big

  subroutine halves(b)
    real, intent(out) :: b(n)
    integer :: i
!$omp do
    do i = 1, n
      b(i) = field(i) * 0.5
    end do
!$omp end do
  end subroutine halves
end module team_out

program checks_team_intent_out
  use team_out
  implicit none
  integer :: k
!$omp parallel
  call fill(field, 1, n)
  call count_big(field, hits)
  call halves(flux)
!$omp end parallel
  print '(3f9.1, i4)', field(1), field(n), sum(field), hits
  print '(3f9.1)', flux(1), flux(n), sum(flux)
  ! Outside a team the fill still makes the dummy undefined.
  call count_only(k)
  print *, k
contains
  subroutine count_only(m)
    integer, intent(out) :: m
    print *, 'undefined on entry'
    m = m + 1
  end subroutine count_only
end program checks_team_intent_out
