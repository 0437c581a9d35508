! Contained procedures an inline copy cannot carry stay calls: a VOLATILE
! result, OpenMP directives, a COMMON block THREADPRIVATE in the caller only.
program inline_refused_features
  implicit none
  integer :: a, i, t(4)
  integer :: c
  common /blk/ c
!$omp threadprivate(/blk/)
  c = 10
  a = twice(4)
  call fill(t)
  call bump(a)
  call addc(a)
  print '(a, i8)', 'a:', a
  print '(a, 4i6)', 't:', (t(i), i = 1, 4)
  print '(a, i8)', 'c:', c
contains
  integer function twice(i)
    integer, intent(in) :: i
    volatile :: twice
    twice = 2 * i
  end function twice
  subroutine fill(v)
    integer, intent(out) :: v(4)
    integer :: j
!$omp parallel do
    do j = 1, 4
      v(j) = j * j
    end do
!$omp end parallel do
  end subroutine fill
  subroutine bump(k)
    integer, intent(inout) :: k
    k = k + 1
  end subroutine bump
  subroutine addc(k)
    integer, intent(inout) :: k
    integer :: cc
    common /blk/ cc
    k = k + cc
  end subroutine addc
end program inline_refused_features
