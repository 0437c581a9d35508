module collatz_mod
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
  integer, save :: calls = 0
  !$omp threadprivate(calls)
contains
  pure integer function steps(n0)
    integer(i8), intent(in) :: n0
    integer(i8) :: n
    n = n0
    steps = 0
    do while (n /= 1_i8)
      if (btest(n, 0)) then
        n = 3_i8 * n + 1_i8
      else
        n = ishft(n, -1)
      end if
      steps = steps + 1
    end do
  end function steps

  integer function counted_steps(n)
    integer(i8), intent(in) :: n
    calls = calls + 1
    counted_steps = steps(n)
  end function counted_steps
end module collatz_mod

program collatz_omp
  use collatz_mod
  use omp_lib
  implicit none
  integer, parameter :: n = 30000
  integer :: st(n), i, best, best_at, hist(0:9), total_calls, evens, odds, k
  integer(i8) :: peak_sum, sq(8)
  logical :: all_ok
  integer :: my_best, my_at
  character(len=13) :: rows(8)

  best = -1; best_at = 0; hist = 0; total_calls = 0
  !$omp parallel default(none) shared(st, best, best_at, hist) reduction(+:total_calls) private(k, my_best, my_at)
  calls = 0
  !$omp do schedule(dynamic, 97)
  do i = 1, n
    st(i) = counted_steps(int(i, i8))
  end do
  !$omp end do
  !$omp do reduction(+:hist)
  do i = 1, n
    k = min(st(i) / 30, 9)
    hist(k) = hist(k) + 1
  end do
  !$omp end do
  my_best = -1; my_at = 0
  !$omp do
  do i = 1, n
    if (st(i) > my_best) then
      my_best = st(i)
      my_at = i
    end if
  end do
  !$omp end do
  !$omp critical (best_lock)
  if (my_best > best .or. (my_best == best .and. my_at < best_at)) then
    best = my_best
    best_at = my_at
  end if
  !$omp end critical (best_lock)
  total_calls = calls
  !$omp end parallel
  write (*, '("longest chain below ",i0,": ",i0," steps from ",i0)') n, best, best_at
  write (*, '("calls counted per thread sum to ",i0)') total_calls
  write (*, '("histogram ",10i6)') hist
  write (*, '("histogram total ",l1)') sum(hist) == n

  evens = 0; odds = 0; peak_sum = 0
  !$omp parallel sections reduction(+:evens, odds) reduction(max:peak_sum)
  !$omp section
  evens = count(mod(st, 2) == 0)
  !$omp section
  odds = count(mod(st, 2) == 1)
  !$omp section
  peak_sum = maxval(int(st, i8)) * 2_i8
  !$omp end parallel sections
  write (*, '("even ",i0," odd ",i0," twice the max ",i0)') evens, odds, peak_sum

  all_ok = .true.
  !$omp parallel do reduction(.and.:all_ok)
  do i = 1, n / 2
    all_ok = all_ok .and. st(2 * i) == st(i) + 1
  end do
  !$omp end parallel do
  write (*, '("steps(2i) = steps(i) + 1: ",l1)') all_ok

  !$omp parallel do ordered schedule(static, 1) private(k)
  do i = 1, 8
    k = steps(int(27 * i, i8))
    sq(i) = int(k, i8) ** 2
    !$omp ordered
    write (rows(i), '(i4,":",i4,i4)') 27 * i, k, mod(sq(i), 1000_i8)
    !$omp end ordered
  end do
  !$omp end parallel do
  write (*, '(4(a,1x))') rows
  !$omp parallel
  !$omp single
  k = omp_get_num_threads()
  !$omp end single
  !$omp end parallel
  write (*, '("team ran: ",l1)') k >= 1
end program collatz_omp
