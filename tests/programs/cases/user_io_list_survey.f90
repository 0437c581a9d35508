program user_io_list_survey
  ! reads a survey file from standard input with list-directed READs
  implicit none
  integer :: nsite, i, k, ios
  integer :: counts(6)
  real :: depth(4), total
  complex :: z, zz(3)
  character(len=12) :: site, owner
  character(len=30) :: note
  logical :: wet, dry(3)
  double precision :: lat, lon
  read(*,*) nsite
  write(*,'(A,I3)') 'sites:', nsite
  do i = 1, nsite
    counts = -1
    depth = -9.0
    read(*,*) site, owner, counts
    read(*,*) depth
    total = sum(depth, mask = depth > -9.0)
    write(*,'(A12,1X,A12,6I4)') site, owner, counts
    write(*,'(4F8.2,A,F8.2)') depth, ' sum', total
  end do
  ! repeat counts and nulls leave earlier values in place
  counts = (/ 1, 2, 3, 4, 5, 6 /)
  read(*,*) counts
  write(*,'(A,6I4)') 'nulls:', counts
  ! a slash ends the read early
  counts = 0
  read(*,*) counts
  write(*,'(A,6I4)') 'slash:', counts
  ! quoted strings with blanks, commas and doubled quotes
  read(*,*) note, site
  write(*,'(A,"|",A,"|")') trim(note), trim(site)
  read(*,*) note
  write(*,'(A,"|")') trim(note)
  ! complex values, also split over records
  read(*,*) z, zz
  write(*,'(4("(",F7.3,",",F7.3,")"))') z, zz
  ! logicals in several spellings, with a repeat count
  read(*,*) wet, dry
  write(*,'(4L2)') wet, dry
  ! double precision with D exponent
  read(*,*) lat, lon
  write(*,'(2F14.8)') lat, lon
  ! values spread over several records
  read(*,*) (counts(k), k = 1, 6)
  write(*,'(A,6I4)') 'spread:', counts
  ! read until end of file, counting records
  k = 0
  do
    read(*,*,iostat=ios) i
    if (ios /= 0) exit
    k = k + i
  end do
  write(*,'(A,I6,A,L2)') 'tail sum', k, ' eof', ios < 0
end program user_io_list_survey
