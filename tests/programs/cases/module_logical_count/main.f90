! A user of array results whose extents count the true elements of its
! LOGICAL actual arguments.
program logical_count
  use picks
  implicit none
  logical :: m(2, 3)
  write (*, '(3F5.1)') selected((/ 1., 2., 3. /), (/ .true., .false., .true. /))
  write (*, '(I3)') size(selected((/ 1., 2. /), (/ .false., .false. /)))
  m = .false.
  m(1, 2) = .true.
  m(2, 3) = .true.
  write (*, '(9I3)') padded(m, 3)
  write (*, '(I3)') size(padded(m(:, 1:1), 1))
  write (*, '(3I3)') fixed((/ .false., .true., .true. /))
  write (*, '(I3)') size(chosen((/ 2, 3, 4 /), (/ .true., .false., .true. /)))
end program
