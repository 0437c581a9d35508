! Large private arrays, nested regions (a team of one inside), a
! recursive procedure called from each thread, SINGLE COPYPRIVATE,
! WORKSHARE and FLUSH.
program user_omp_big_private
  use omp_lib
  implicit none
  integer, parameter :: nbig = 50000
  real(8) :: work(nbig)
  integer :: i, errs, inner, fsum, flag, cp(3), ws(100)
  integer :: val
  real(8) :: r

  errs = 0
!$omp parallel do private(work) reduction(+:errs)
  do i = 1, 8
    work = dble(i)
    work(nbig) = work(1) + work(nbig / 2)
    if (work(nbig) /= 2d0 * i) errs = errs + 1
  end do
  print *, 'big private errors', errs

  inner = 0
!$omp parallel reduction(max:inner)
!$omp parallel reduction(+:inner)
  inner = inner + omp_get_num_threads()
!$omp end parallel
!$omp end parallel
  print *, 'nested team', inner

  fsum = 0
!$omp parallel do reduction(+:fsum)
  do i = 1, 12
    fsum = fsum + fib(i)
  end do
  print *, 'fib sum', fsum

  errs = 0
!$omp parallel private(val, r, cp) reduction(+:errs)
!$omp single
  val = 42
  r = 2.5d0
  cp = (/ 7, 8, 9 /)
!$omp end single copyprivate(val, r, cp)
  if (val /= 42 .or. r /= 2.5d0 .or. any(cp /= (/ 7, 8, 9 /))) errs = errs + 1
!$omp end parallel
  print *, 'copyprivate errors', errs

  ws = 0
!$omp parallel
!$omp workshare
  ws = (/ (i, i = 1, 100) /)
  ws(1:50) = ws(1:50) * 2
!$omp end workshare
!$omp end parallel
  print *, 'workshare', sum(ws)

  flag = 0; val = 0
!$omp parallel sections shared(flag, val)
!$omp section
  val = 123
!$omp flush(val)
  flag = 1
!$omp flush(flag)
!$omp section
  i = 0
!$omp end parallel sections
  print *, 'flushed', val, flag
contains
  recursive integer function fib(n) result(f)
    integer, intent(in) :: n
    if (n <= 2) then
      f = 1
    else
      f = fib(n - 1) + fib(n - 2)
    end if
  end function fib
end program user_omp_big_private
