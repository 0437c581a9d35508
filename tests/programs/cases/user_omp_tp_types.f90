module tp_types
  implicit none
  type acc_t
    integer :: n
    real :: s
    character(len=4) :: who
    real :: hist(5)
  end type acc_t
  type(acc_t), save :: acc
  integer, save :: table(6) = 0
!$omp threadprivate(acc, table)
contains
  subroutine add_sample(x)
    real, intent(in) :: x
    integer :: b
    acc%n = acc%n + 1
    acc%s = acc%s + x
    b = min(5, 1 + int(x))
    acc%hist(b) = acc%hist(b) + 1.0
    table(mod(acc%n, 6) + 1) = table(mod(acc%n, 6) + 1) + 1
  end subroutine add_sample

  recursive integer function tree_sum(lo, hi) result(t)
    integer, intent(in) :: lo, hi
    integer :: mid, a, b
    if (hi - lo < 4) then
      t = 0
      do mid = lo, hi
        t = t + mid
      end do
    else
      mid = (lo + hi) / 2
!$omp parallel sections
!$omp section
      a = tree_sum(lo, mid)
!$omp section
      b = tree_sum(mid + 1, hi)
!$omp end parallel sections
      t = a + b
    end if
  end function tree_sum
end module tp_types

program user_omp_tp_types
  use tp_types
  implicit none
  integer :: i, n_all, tsum
  real :: s_all, h_all(5)
  type(acc_t) :: pieces(4), gathered

  acc = acc_t(0, 0.0, 'mstr', 0.0)
  table = (/ 1, 2, 3, 4, 5, 6 /)
  n_all = 0
  s_all = 0.0
  h_all = 0.0
!$omp parallel copyin(acc, table) reduction(+:n_all, s_all, h_all)
  if (acc%who /= 'mstr' .or. table(6) /= 6) print *, 'copyin lost'
  acc%n = 0
  acc%s = 0.0
  acc%hist = 0.0
!$omp do
  do i = 1, 200
    call add_sample(real(mod(i, 11)) * 0.5)
  end do
!$omp end do
  n_all = n_all + acc%n
  s_all = s_all + acc%s
  h_all = h_all + acc%hist
!$omp end parallel
  write(*,'(a,i5,f9.1)') 'n, s', n_all, s_all
  write(*,'(a,5f7.1)') 'hist', h_all

!$omp parallel private(gathered, pieces)
!$omp single
  gathered = acc_t(7, 1.5, 'copy', (/ 1.0, 2.0, 3.0, 4.0, 5.0 /))
  pieces = gathered
  pieces(3)%who = 'thr3'
!$omp end single copyprivate(gathered, pieces)
  if (pieces(3)%who /= 'thr3' .or. gathered%n /= 7) print *, 'copyprivate lost'
!$omp master
  write(*,'(a,a,1x,a,i3)') 'pieces ', pieces(1)%who, pieces(3)%who, pieces(4)%n
!$omp end master
!$omp end parallel

  tsum = tree_sum(1, 100)
  write(*,'(a,i6)') 'tree sum', tsum
end program user_omp_tp_types
