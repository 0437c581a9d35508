! Implied-DO and FORALL indexes and a statement function's CHARACTER
! dummy inside parallel regions are each thread's own: array
! constructors and FORALL fill rows in parallel, in the main program and
! in a subroutine's region.
program user_omp_implied_do_index
  implicit none
  integer, parameter :: n = 300, m = 64
  integer, target :: tab(n, m)
  integer, pointer :: row(:)
  integer :: i, j, k, errs
  integer :: sq(4, 4, m)
  character(len=8) :: words(3000), c
  integer :: f
  f(c) = ichar(c(1:1)) * 100 + len_trim(c)

!$omp parallel do private(row)
  do j = 1, m
    row => tab(:, j)
    row = (/ (i * j + 1, i = 1, n) /)
  end do
  errs = 0
  do j = 1, m
    if (any(tab(:, j) /= (/ (i * j + 1, i = 1, n) /))) errs = errs + 1
  end do
  print *, 'constructor rows wrong', errs

!$omp parallel do
  do j = 1, m
    sq(:, :, j) = reshape((/ ((i + 10 * k + j, i = 1, 4), k = 1, 4) /), (/ 4, 4 /))
  end do
  print *, 'nested implied do', sum(sq), sq(2, 3, 5)

!$omp parallel do
  do j = 1, m
    forall (i = 1:n) tab(i, j) = i - j
  end do
  print *, 'forall', sum(tab), tab(n, m)

  do i = 1, 3000
    write (words(i), '(i8)') i
    words(i) = adjustl(words(i))
  end do
  errs = 0
!$omp parallel do reduction(+:errs)
  do i = 1, 3000
    if (f(words(i)) /= ichar(words(i)(1:1)) * 100 + len_trim(words(i))) errs = errs + 1
  end do
  print *, 'statement function wrong', errs

  call fill_rows(tab, n, m, errs)
  print *, 'subroutine rows wrong', errs
end program user_omp_implied_do_index

subroutine fill_rows(a, n, m, errs)
  implicit none
  integer, intent(in) :: n, m
  integer, intent(inout) :: a(n, m)
  integer, intent(out) :: errs
  integer :: i, j
!$omp parallel
!$omp do
  do j = 1, m
    a(:, j) = (/ (2 * i - j, i = 1, n) /)
  end do
!$omp end do
!$omp end parallel
  errs = 0
  do j = 1, m
    do i = 1, n
      if (a(i, j) /= 2 * i - j) errs = errs + 1
    end do
  end do
end subroutine fill_rows
