! Namelist READ passes over groups it was not asked for even when their
! strings and comments hold "/", "&" and "$"; the same groups read back
! keep those characters in their strings.
program namelist_skip_quoted_groups
  implicit none
  integer :: n, a(3), j
  character(len=8) :: s
  namelist /first/ s, n
  namelist /second/ a
  n = 0
  s = '-'
  a = 0
  open (10, file='namelist_skip_quoted_groups.txt')
  write (10, '(a)') '&first s = ''a/b&second'', n = 1 /'
  write (10, '(a)') '&first s = "x $end /"  ! a/b &second'
  write (10, '(a)') ' n = 2 &end'
  write (10, '(a)') '&second a(2) = 5, ! c/d &first'
  write (10, '(a)') '  a(3) = 6 /'
  write (10, '(a)') '&first n = 3, ! a/b'
  write (10, '(a)') ' s = ''p/q'' /'
  rewind (10)
  read (10, nml=second)
  print '(3i4)', a
  read (10, nml=first)
  print '(a,a,a,i4)', '[', s, ']', n
  rewind (10)
  do j = 1, 3
    read (10, nml=first)
    print '(a,a,a,i4)', '[', s, ']', n
  end do
  close (10, status='delete')
end program
