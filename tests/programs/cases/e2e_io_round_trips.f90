! Values written and read back: NAMELIST with derived-type arrays and
! apostrophe delimiters, list-directed with quotes, unformatted direct
! access records out of order, sequential records appended and backspaced.
program roundtrip
  implicit none
  type rec
    integer :: id
    real(8) :: v(2)
    character(len=6) :: nm
    logical :: ok
  end type
  type(rec) :: r(3), r2(3)
  complex :: z, z2
  character(len=12) :: words(3), words2(3)
  integer :: i, ios, n, u, k(4), k2(4)
  real :: a(2, 2), a2(2, 2)
  character(len=80) :: line
  namelist /state/ r, z, words, k, a
  do i = 1, 3
    r(i) = rec(i, (/ i * 1.5d0, -1d0 / i /), 'n' // achar(48 + i), mod(i, 2) == 0)
  end do
  z = (1.25, -3.5)
  words = (/ 'it''s        ', 'a, b        ', 'slash / in  ' /)
  k = (/ 7, 7, 7, -2 /)
  a = reshape((/ 1., 2., 3., 4. /), (/ 2, 2 /))
  u = 30
  open (u, status='scratch', form='formatted', delim='apostrophe')
  write (u, nml=state)
  rewind (u)
  r2 = r; z2 = z; words2 = words; k2 = k; a2 = a
  r = rec(0, 0d0, '', .false.)
  z = 0; words = ''; k = 0; a = 0
  read (u, nml=state, iostat=ios)
  print '(a, i0)', 'ios ', ios
  print '(a, l2)', 'ids', all(r%id == r2%id)
  print '(a, l2)', 'v', all(r(1)%v == r2(1)%v) .and. all(r(3)%v == r2(3)%v)
  print '(a, l2)', 'names', all(r%nm == r2%nm)
  print '(a, l2)', 'flags', all(r%ok .eqv. r2%ok)
  print '(a, l2)', 'complex', z == z2
  print '(a, l2)', 'words', all(words == words2)
  print '(3(a, "|"))', words
  print '(a, l2)', 'ints', all(k == k2)
  print '(a, l2)', 'matrix', all(a == a2)
  close (u)
  ! list-directed round trip
  open (u, status='scratch', form='formatted', delim='quote')
  write (u, *) r2(2), z2, words2(1:2)
  write (u, *) (k2(i), i = 1, 4), 'done'
  rewind (u)
  read (u, *) r(1), z, words(1:2)
  read (u, *) k, line
  print '(i3, 2f8.3, 1x, a, l2)', r(1)%id, r(1)%v, r(1)%nm, r(1)%ok
  print '(2f8.3, 2(1x, a))', z, trim(words(1)), trim(words(2))
  print '(4i3, 1x, a)', k, trim(line)
  close (u)
  ! unformatted direct access with record of type
  open (u, status='scratch', form='unformatted', access='direct', recl=64)
  do i = 3, 1, -1
    write (u, rec=i) r2(i)
  end do
  read (u, rec=2) r(2)
  print '(i3, 2f8.3, 1x, a, l2)', r(2)%id, r(2)%v, r(2)%nm, r(2)%ok
  read (u, rec=9, iostat=ios) r(1)
  print '(a, l2)', 'missing record is an error:', ios /= 0
  inquire (u, nextrec=n)
  print '(a, i0)', 'nextrec ', n
  close (u)
  ! sequential unformatted with backspace and append
  open (u, file='roundtrip.bin', status='replace', form='unformatted')
  do i = 1, 4
    write (u) i, real(i) ** 2, 'rec' // achar(48 + i)
  end do
  close (u)
  open (u, file='roundtrip.bin', status='old', form='unformatted', position='append')
  write (u) 5, 25.0, 'rec5'
  backspace (u)
  backspace (u)
  read (u) i, a(1, 1), line(1:4)
  print '(i3, f6.1, 1x, a)', i, a(1, 1), line(1:4)
  rewind (u)
  n = 0
  do
    read (u, iostat=ios) i
    if (ios /= 0) exit
    n = n + 1
  end do
  print '(a, i0, a, l2)', 'records ', n, ' end seen', ios < 0
  close (u, status='delete')
end program roundtrip
