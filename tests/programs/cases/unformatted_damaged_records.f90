! Damaged sequential unformatted files, altered through a direct-access
! view of their bytes: a trailing length word that disagrees, a leading
! word past the file's end or with its top bit set, a file cut inside a
! record or its leading word, and BACKSPACE over a trailing word that
! points before the start or at a different leading word. Each READ or
! BACKSPACE gets IOSTAT=135; a sound file around them reads back whole.
program unformatted_damaged_records
  implicit none
  integer, parameter :: n_big = 20000
  integer :: a(3), b(3), ios, k
  integer, allocatable :: big(:)
  integer(2) :: half

  ! Trailing word of record 1 altered (bytes 17-20).
  call two_records()
  call poke(5, 99)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  b = 0
  read(10, iostat=ios) b
  print *, 'trailing word altered:', ios
  close(10)

  ! Leading word of record 2 past the end of the file.
  call two_records()
  call poke(6, 1000)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  read(10, iostat=ios) b
  print *, 'record 1:', ios, b
  read(10, iostat=ios) b
  print *, 'leading word past the end:', ios
  close(10)

  ! Same, the READ taking fewer items than the word claims.
  call two_records()
  call poke(6, 1000)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  read(10, iostat=ios) b
  read(10, iostat=ios) k
  print *, 'short list, word past the end:', ios
  close(10)

  ! Leading word with its top bit set.
  call two_records()
  call poke(1, -12)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  read(10, iostat=ios) b
  print *, 'negative length word:', ios
  close(10)

  ! A file cut inside its record: leading word 12, then 4 bytes only.
  open(11, file='damaged_records.dat', access='direct', recl=4, form='unformatted', status='replace')
  write(11, rec=1) 12
  write(11, rec=2) 7
  close(11)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  read(10, iostat=ios) b
  print *, 'cut inside the data:', ios
  close(10)

  ! A file cut inside its leading word: two bytes.
  open(11, file='damaged_records.dat', access='direct', recl=2, form='unformatted', status='replace')
  half = 12
  write(11, rec=1) half
  close(11)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  read(10, iostat=ios) b
  print *, 'cut inside the leading word:', ios
  close(10)

  ! A record larger than the buffers, its trailing word altered: the READ
  ! takes one item and skips the rest.
  allocate(big(n_big))
  big = 5
  open(10, file='damaged_records.dat', form='unformatted', status='replace')
  write(10) big
  write(10) big + 1
  close(10)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  read(10, iostat=ios) k
  print *, 'large record:', ios, k
  read(10, iostat=ios) k
  print *, 'large record 2:', ios, k
  read(10, iostat=ios) k
  print *, 'then end of file:', ios
  close(10)
  call poke(n_big + 2, 7)
  open(10, file='damaged_records.dat', form='unformatted', status='old')
  read(10, iostat=ios) k
  print *, 'large record, trailing word altered:', ios
  close(10)

  ! BACKSPACE at the end of a file whose last trailing word points before
  ! its start.
  call two_records()
  call poke(10, 1000)
  open(10, file='damaged_records.dat', form='unformatted', status='old', position='append')
  backspace(10, iostat=ios)
  print *, 'backspace before the start:', ios
  close(10)

  ! BACKSPACE over a trailing word that does not repeat its leading word.
  call two_records()
  call poke(10, 4)
  open(10, file='damaged_records.dat', form='unformatted', status='old', position='append')
  backspace(10, iostat=ios)
  print *, 'backspace, words disagree:', ios
  close(10)

  ! A sound file: BACKSPACE and READ again.
  call two_records()
  open(10, file='damaged_records.dat', form='unformatted', status='old', position='append')
  backspace(10, iostat=ios)
  read(10, iostat=ios) b
  print *, 'sound file, last record:', ios, b
  close(10, status='delete')

contains

  ! Two records of three INTEGERs: bytes 1-20 and 21-40.
  subroutine two_records()
    a = (/ 1, 2, 3 /)
    open(10, file='damaged_records.dat', form='unformatted', status='replace')
    write(10) a
    write(10) a * 10
    close(10)
  end subroutine two_records

  ! Overwrites the INTEGER at 4-byte slot rec of the file.
  subroutine poke(rec, value)
    integer, intent(in) :: rec, value
    open(11, file='damaged_records.dat', access='direct', recl=4, form='unformatted', status='old')
    write(11, rec=rec) value
    close(11)
  end subroutine poke
end program unformatted_damaged_records
