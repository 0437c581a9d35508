program user_io_unformatted_log
  ! a binary log of variable-length records: header, samples, trailer
  implicit none
  integer, parameter :: lu = 21
  integer :: i, n, ios, nrec, step
  real :: samples(10), back(10)
  double precision :: t
  character(len=10) :: tag
  integer :: hdr(3)
  open(lu, file='ulog.bin', form='unformatted', access='sequential', status='replace')
  write(lu) 3, 10, 2026
  do step = 1, 4
    n = 2 * step
    samples(1:n) = (/ (real(step) + 0.1 * i, i = 1, n) /)
    write(lu) step, n, 1.5d0 * step, samples(1:n)
  end do
  write(lu) 'TRAILER   '
  write(lu)
  endfile(lu)
  ! reading past the end file record
  rewind(lu)
  nrec = 0
  do
    read(lu, iostat=ios)
    if (ios /= 0) exit
    nrec = nrec + 1
  end do
  write(*,'(A,I3,A,L2)') 'records', nrec, ' end', ios < 0
  rewind(lu)
  read(lu) hdr
  write(*,'(A,3I6)') 'header', hdr
  do
    back = 0.0
    read(lu, iostat=ios) step, n
    if (ios /= 0) exit
    if (step > 100 .or. n > 10 .or. n < 0) exit
    backspace(lu)
    read(lu) step, n, t, back(1:n)
    write(*,'(I2,I3,F6.2,10F5.1)') step, n, t, back(1:n)
    if (step == 4) exit
  end do
  ! a short read takes only the start of a record
  read(lu) tag(1:7)
  write(*,'(A,"[",A,"]")') 'tag', tag(1:7)
  read(lu) 
  read(lu, end=10) i
  write(*,'(A)') 'no end?'
10 write(*,'(A)') 'end of data reached'
  ! backspace twice then read the trailer again
  backspace(lu)
  backspace(lu)
  backspace(lu)
  read(lu) tag
  write(*,'(A,A)') 'again ', tag
  ! reading more than a record holds is an error
  rewind(lu)
  read(lu, iostat=ios) hdr, i
  write(*,'(A,L2)') 'too long fails', ios > 0
  ! append a record after positioning at the end
  close(lu)
  open(lu, file='ulog.bin', form='unformatted', position='append', status='old')
  write(lu) 99, 98
  rewind(lu)
  nrec = 0
  do
    read(lu, iostat=ios) hdr(1)
    if (ios /= 0) exit
    nrec = nrec + 1
  end do
  write(*,'(A,I3,A,I4)') 'now', nrec, ' last', hdr(1)
  close(lu, status='delete')
  call long_records()
contains
  subroutine long_records()
    implicit none
    integer, parameter :: n = 10000
    real :: a(n), b(n)
    integer :: i, ios, k
    character(len=9000) :: line
    do i = 1, n
      a(i) = i
    end do
    open(15, file='p8.bin', form='unformatted', status='replace')
    do k = 1, 5
      write(15) k, a(1:n/k)
    end do
    backspace(15)
    backspace(15)
    read(15) k, b(1:n/k)
    write(*,'(A,I3,2F10.1)') 'rec', k, b(1), b(n/k)
    rewind(15)
    read(15) k
    read(15) k, b(1:10)
    write(*,'(I3,F6.1)') k, b(10)
    backspace(15)
    backspace(15)
    read(15) k, b
    write(*,'(I3,F10.1)') k, b(n)
    do
      read(15, iostat=ios) k
      if (ios /= 0) exit
    end do
    write(*,'(A,I3,L2)') 'last', k, ios < 0
    backspace(15)
    backspace(15)
    read(15) k, b(1:n/k)
    write(*,'(A,I3,F10.1)') 'back', k, b(n/k)
    close(15, status='delete')
    ! direct access with records bigger than a buffer
    open(16, file='p8.dat', access='direct', recl=4*n, form='unformatted', status='replace')
    write(16, rec=3) a
    write(16, rec=1) -a
    read(16, rec=3) b
    write(*,'(2F10.1)') b(1), b(n)
    read(16, rec=1) b
    write(*,'(2F10.1)') b(1), b(n)
    close(16, status='delete')
    ! formatted backspace over long lines
    open(17, file='p8.txt', status='replace')
    do k = 1, 4
      line = repeat(achar(iachar('a') + k), 3000 * k / 2)
      write(17,'(A)') trim(line)
    end do
    backspace(17)
    backspace(17)
    read(17,'(A)') line
    write(*,'(A,I6,1X,A)') 'third', len_trim(line), line(1:3)
    backspace(17)
    backspace(17)
    backspace(17)
    read(17,'(A)') line
    write(*,'(A,I6,1X,A)') 'first', len_trim(line), line(1:3)
    close(17, status='delete')
  end subroutine long_records
end program user_io_unformatted_log
