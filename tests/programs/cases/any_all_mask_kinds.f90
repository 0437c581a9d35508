! ALL and ANY give a result of their MASK's kind: along DIM of LOGICAL(1),
! LOGICAL(2) and LOGICAL(8) masks too (sections among them).
program t
  logical(1) :: m(2,3), r1(3), s1
  logical(2) :: k(2,3)
  logical(8) :: l(2,3), r8(2)
  logical :: d(2,3), rd(3)
  integer :: i
  m = reshape((/ .true., .false., .true., .true., .false., .false. /), (/ 2, 3 /))
  k = m; l = m; d = m
  r1 = any(m, dim=1)
  rd = all(m, dim=1)
  r8 = any(l, dim=2)
  s1 = all(m(1, 1:2))
  write(*,'(3l2)') r1, rd
  write(*,'(2l2)') r8, s1, any(k)
  if (any(m(:, 3))) print *, 'wrong'
  if (all(k(:, 2))) print *, 'col2 all'
  write(*,'(3l2)') any(m .and. d, 1), all(k .or. l, dim=1), any(.not. m, 2)
  where (any(m, dim=1)) rd = .false.
  write(*,'(3l2)') rd
  write(*,'(3i3)') (merge(1, 0, any(m(:, i))), i = 1, 3), count(any(k, 1))
  write(*,'(l2)') all(any(m, 1) .eqv. any(d, 1)), any(all(l, 2))
  write(*,'(3l2)') any(m(:, 2:3), dim=1), all(k(:, 1:2), dim=1), any(l(1:1, :), dim=2)
  write(*,'(3i2)') kind(any(m, dim=1)), kind(all(k)), kind(any(l, 2))
end program
