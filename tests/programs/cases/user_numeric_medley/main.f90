program numeric_medley
  use stats_mod
  implicit none
  real(dp) :: v(10), w(10), mean, var
  real(dp), pointer :: col(:), every(:)
  integer :: i, j, keys(13), total
  real(dp) :: grid(4, 6)

  v = (/ (real(i, dp) * 1.5_dp - 4.0_dp, i = 1, 10) /)
  write (*, '(a, 10f6.2)') 'v       ', v
  write (*, '(a, 10f6.2)') 'clamped ', clamp(v, -1.0_dp, 5.0_dp)
  write (*, '(a, 10f6.1)') 'running ', running_sum(v)
  w = v
  call scale_explicit(w(2:10:2), 5, 2.0_dp)
  write (*, '(a, 10f6.1)') 'scaled evens ', w
  call scale_explicit(w(10:1:-3), 4, -1.0_dp)
  write (*, '(a, 10f6.1)') 'negated every 3rd from end ', w
  call moments(v, mean)
  write (*, '(a, f8.4)') 'mean only ', mean
  call moments(v, mean, var)
  write (*, '(a, 2f9.4)') 'mean var ', mean, var
  call moments(v, mean, var, skip_var=.true.)
  write (*, '(a, 2f9.4)') 'skipped ', mean, var
  call forward(v(1:5), mean)
  write (*, '(a, f9.4)') 'forwarded absent ', mean
  call forward(v(1:5), mean, var)
  write (*, '(a, 2f9.4)') 'forwarded present ', mean, var

  write (*, '(a, 4i5)') 'ackermann ', ackermann(1, 3), ackermann(2, 3), ackermann(3, 3), ackermann(2, 0)
  keys = (/ 5, -3, 12, 7, 7, 0, -9, 4, 100, 2, 2, -1, 8 /)
  write (*, '(a, 13i4)') 'sorted ', merge_sort(keys)
  write (*, '(a, l1)') 'ascending ', all(merge_sort(keys) == merge_sort(merge_sort(keys)))

  do i = 1, 4
    write (table(i)%label, '(a, i2.2)') 'run_', i * 3
    table(i)%n = 6
    table(i)%values = (/ (real(i * j, dp) / 4.0_dp, j = 1, 6) /)
  end do
  col => table(:)%values(3)
  write (*, '(a, 4f7.3)') 'component column ', col
  col = col + 100.0_dp
  write (*, '(a, 4f8.3)') 'through pointer ', table(:)%values(3)
  every => table(2)%values(6:1:-2)
  write (*, '(a, 3f7.3, i3)') 'strided pointer ', every, size(every)
  write (*, '(a, 4(1x, a))') 'labels', table(:)%label
  write (*, '(a, 4i3)') 'label lengths', len_trim(table(:)%label)
  total = sum(table(:)%n)
  write (*, '(a, i4)') 'total n ', total

  grid = reshape((/ (real(i, dp), i = 1, 24) /), shape(grid))
  where (grid > 12.0_dp)
    grid = -grid
  elsewhere (mod(int(grid), 3) == 0)
    grid = 0.0_dp
  elsewhere
    grid = grid / 2.0_dp
  end where
  do i = 1, 4
    write (*, '(6f7.1)') grid(i, :)
  end do
  write (*, '(a, f8.2)') 'sum ', sum(grid)
  write (*, '(a, 6f7.1)') 'reshape pad order ', reshape((/ 1.0_dp, 2.0_dp, 3.0_dp /), (/ 2, 3 /), &
       pad=(/ 9.0_dp /), order=(/ 2, 1 /))
  write (*, '(a, 3f7.1)') 'matmul vector ', matmul((/ 1.0_dp, -1.0_dp, 2.0_dp, 0.5_dp /), grid(:, 1:6:2))
  write (*, '(a, 4f7.1)') 'matmul by vector ', matmul(grid(:, 2:4), (/ 1.0_dp, 0.0_dp, -1.0_dp /))
  call inner(3)
contains
  subroutine inner(k)
    integer, intent(in) :: k
    integer :: t
    t = count(keys > k)
    write (*, '(a, i2, a, i3, a, f8.3)') 'keys above ', k, ': ', t, '  v(k) ', v(k)
    v(k) = -v(k)
    write (*, '(a, f8.3)') 'host v changed ', v(3)
  end subroutine inner
end program numeric_medley
