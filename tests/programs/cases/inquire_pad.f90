! INQUIRE PAD= answers UNDEFINED without a formatted connection: a unit not
! connected, a unit connected for unformatted transfer, a file that is not
! connected; a formatted connection answers its PAD mode.
program inquire_pad
  implicit none
  character(len=9) :: pad
  inquire (unit=31, pad=pad)
  print '(2A)', 'not connected: ', pad
  open (32, file='inquire_pad.bin', form='unformatted', status='replace')
  inquire (unit=32, pad=pad)
  print '(2A)', 'unformatted: ', pad
  close (32, status='delete')
  open (33, file='inquire_pad.txt', pad='no', status='replace')
  inquire (unit=33, pad=pad)
  print '(2A)', 'formatted, PAD=NO: ', pad
  close (33)
  inquire (file='inquire_pad.txt', pad=pad)
  print '(2A)', 'file not connected: ', pad
  open (33, file='inquire_pad.txt', status='old')
  inquire (unit=33, pad=pad)
  print '(2A)', 'formatted: ', pad
  close (33, status='delete')
end program inquire_pad
